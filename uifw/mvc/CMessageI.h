#pragma once
// What a model hands its observers with a notification.

#include "platform/win/WinTypes.h"

namespace RKMVC {

class CMessageI {
public:
    virtual ~CMessageI() = default;
    virtual DWORD GetKind() const = 0;
};

} // namespace RKMVC
