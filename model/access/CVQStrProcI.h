#pragma once
// A string processor: rewrites a text in place (an accessor's stored path, to reach the
// drive where its disc is now).

#include "platform/win/WinTypes.h"

#include <memory>
#include <string>

class CVQStrProcI {
public:
    virtual ~CVQStrProcI() = default;
    virtual HRESULT Process(std::wstring& text) = 0;
};

using CVQStrProcPtr = std::shared_ptr<CVQStrProcI>;
