#pragma once
// The breaker of operations that run without a user interface: never asks them to stop.

#include "core/uicontext/CVQBreakerI.h"

class CNullBreakerImpl : public CVQBreakerI {
public:
    bool IsBroken() override { return false; }
};
