#pragma once
// Where the parser stands when it reports an error. Valid only during the error callback.

#include <string>

namespace DORAVOD {

class CSAXLocatorI {
public:
    virtual ~CSAXLocatorI() = default;
    // -1 when the parser gives none.
    virtual int GetColumnNumber() = 0;
    virtual int GetLineNumber() = 0;
    // Empty when the parser gives none.
    virtual std::wstring GetPublicId() = 0;
    virtual std::wstring GetSystemId() = 0;
};

} // namespace DORAVOD
