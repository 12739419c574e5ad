/*
 * Climbs from a pane through its containers to detect the auto-hide panel, and hides a view's pane
 * only when it lies there.
 */
#include "uifw/views/VQDockPaneHelpers.h"

#include "uifw/views/CAppViewContainerDockI.h"

namespace RKUIMFC {

bool IsInAutoHidePanel(CDockPaneI* pane)
{
    for (CDockPaneI* p = pane; p; p = p->GetContainer()) {
        if (p->GetType() == kPaneTypeAutoHidePanel)
            return true;
    }
    return false;
}

bool HideAutoHiddenPane(CAppViewManager& manager, int viewId)
{
    CAppViewContainerPtr container;
    if (!manager.GetContainer(kContainerDock, container))
        return false;
    auto* dock = dynamic_cast<CAppViewContainerDockI*>(container.get());
    // HasFrame has to be asked first, because FindPaneOf treats a missing pane as an error.
    if (!dock || !dock->HasFrame(viewId))
        return false;
    CDockPaneI* pane = dock->FindPaneOf(viewId);
    if (!IsInAutoHidePanel(pane))
        return false;
    dock->HidePane(pane);
    return true;
}

} // namespace RKUIMFC
