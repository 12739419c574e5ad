#pragma once
// A value formatter, recognised through its type code. Each implementation has its own
// Format operation, called directly by code that knows the class.

#include "platform/win/WinTypes.h"

namespace MLHlpr {

class CPropFormatterI {
public:
    virtual ~CPropFormatterI() = default;
    virtual DWORD GetFormatterType() const = 0;
};

} // namespace MLHlpr
