#pragma once
// The drag starter of a tree: drags begin on the tree's items through its support.

#include "uifw/widgets/dnd/CDragStartBase.h"

class QTreeView;

namespace RKUIMFC {

class CDragStartTV : public CDragStartBase {
public:
    void HookWindow(QTreeView* tree, std::shared_ptr<CDragFeatureSupportI> support);
};

} // namespace RKUIMFC
