#pragma once
// The comparer of a display field: orders two items by the field's value (below 0 the
// first comes before the second, above 0 after it). A comparer need not be a strict weak
// order (a row without a text compares equal to every row); the sorts stay safe whatever
// it answers.

#include "model/item/CVQISI.h"

#include <memory>

class CVQISFieldCompareI {
public:
    virtual ~CVQISFieldCompareI() = default;
    virtual int Compare(const CVQISPtr& first, const CVQISPtr& second) = 0;
};

using CVQISFieldComparePtr = std::shared_ptr<CVQISFieldCompareI>;
