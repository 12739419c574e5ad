#pragma once
// Text read line by line, from a file or a string.

#include "platform/win/WinTypes.h"

#include <memory>
#include <string>

class CVQStringsFileReadI {
public:
    virtual ~CVQStringsFileReadI() = default;
    // S_OK; STRSAFE_E_END_OF_FILE when no line is left; or a failure code.
    virtual HRESULT ReadLine(std::wstring& line) = 0;
    virtual HRESULT Reset() = 0;
};

using CVQStringsFileReadPtr = std::shared_ptr<CVQStringsFileReadI>;
