#pragma once
// Splits an indicator's range among child indicators, so that the steps of an operation
// report their own progress and the parent follows in proportion.

#include "core/uicontext/CVQProgressIndI.h"
#include "platform/win/WinTypes.h"

#include <cstddef>
#include <memory>

class CVQSharedProgressContainerI {
public:
    virtual ~CVQSharedProgressContainerI() = default;
    // bounds: count upper bounds of the children in this indicator's scale, or null for
    // an even split of [lower, upper].
    virtual void Split(UINT count, LONG lower, LONG upper, const LONG* bounds = nullptr) = 0;
    // The child of the given index, empty when there is none.
    virtual CVQProgressIndPtr GetChild(std::size_t index) = 0;
};
