#pragma once
// Steps up an item's parent chain. A damaged catalogue can hold a cycle of parent ids, so
// every walk up the chain keeps a CISChainGuard and stops with an error when an item comes
// round again.

#include "model/item/CVQISI.h"

#include <unordered_set>

// Empty for a root (parent id 0); otherwise the items module loads the parent (a failing
// load throws CVQError).
CVQISPtr GetISParent(const CVQISPtr& item);

class CISChainGuard {
public:
    // Throws CVQError E_FAIL naming the id when it was visited before on this walk.
    void Visit(ULONGLONG id);

private:
    std::unordered_set<ULONGLONG> m_seen;
};
