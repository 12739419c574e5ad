#pragma once
// Hands out 64-bit record ids.

#include "platform/win/WinTypes.h"

class CVQRecIDGeneratorI {
public:
    virtual ULONGLONG NextID() = 0;
    virtual ~CVQRecIDGeneratorI() = default;
};
