#pragma once
// An item predicate: whether an item is wanted (item trees that show only virtual folders
// or only containers, the item groups of an export). Held by shared pointers.

#include "model/item/CVQISI.h"

#include <memory>
#include <vector>

class CVQISFilterI {
public:
    virtual ~CVQISFilterI() = default;
    virtual bool Accept(const CVQISPtr& item) = 0;
    // The answer from an item's drivers alone (its kind), for lists that read only the
    // kinds of many items: 1 wanted, 0 not wanted, -1 when the item itself is needed.
    virtual int AcceptDrivers(const std::vector<CVQISPDPtr>& /*drivers*/) { return -1; }
};

using CVQISFilterPtr = std::shared_ptr<CVQISFilterI>;
