/*
 * Hooks a list's item view to the drag-start gesture CDragStartBase implements.
 */
#include "uifw/widgets/dnd/CDragStartLV.h"

#include <QAbstractItemView>

namespace RKUIMFC {

void CDragStartLV::HookWindow(QAbstractItemView* list, std::shared_ptr<CDragFeatureSupportI> support)
{
    HookView(list, std::move(support));
}

} // namespace RKUIMFC
