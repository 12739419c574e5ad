#pragma once
// An item predicate: whether an item is wanted (item trees that show only virtual folders
// or only containers, the item groups of an export). Held by shared pointers.

#include "model/item/CVQISI.h"

#include <memory>

class CVQISFilterI {
public:
    virtual ~CVQISFilterI() = default;
    virtual bool Accept(const CVQISPtr& item) = 0;
};

using CVQISFilterPtr = std::shared_ptr<CVQISFilterI>;
