#pragma once
// Says whether a path the user chose may be taken.

#include <memory>
#include <string>

class CVQValidatePathI {
public:
    virtual ~CVQValidatePathI() = default;
    virtual bool IsValid(const std::wstring& path) = 0;
};

using CVQValidatePathPtr = std::shared_ptr<CVQValidatePathI>;
