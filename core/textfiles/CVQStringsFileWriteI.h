#pragma once
// Text written line by line, to a file or a string.

#include "platform/win/WinTypes.h"

#include <memory>
#include <string>

class CVQStringsFileWriteI {
public:
    virtual ~CVQStringsFileWriteI() = default;
    // The text without a line end.
    virtual HRESULT Write(const std::wstring& text) = 0;
    // Write, then WriteEndOfLine, stopping at the first failure.
    virtual HRESULT WriteLine(const std::wstring& text) = 0;
    virtual HRESULT WriteEndOfLine() = 0;
    virtual HRESULT Close() = 0;
};

using CVQStringsFileWritePtr = std::shared_ptr<CVQStringsFileWriteI>;
