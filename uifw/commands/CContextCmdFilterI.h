#pragma once
// Which commands a context may offer at all.

#include "platform/win/WinTypes.h"

namespace RKUIMFC {

class CContextCmdFilterI {
public:
    virtual ~CContextCmdFilterI() = default;
    virtual bool IsAllowed(DWORD commandId) = 0;
};

} // namespace RKUIMFC
