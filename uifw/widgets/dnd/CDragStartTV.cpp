/*
 * Hooks a tree view to the drag-start gesture of CDragStartBase.
 */
#include "uifw/widgets/dnd/CDragStartTV.h"

#include <QTreeView>

namespace RKUIMFC {

void CDragStartTV::HookWindow(QTreeView* tree, std::shared_ptr<CDragFeatureSupportI> support)
{
    HookView(tree, std::move(support));
}

} // namespace RKUIMFC
