/*
 * Passes the active view's id to CloseTabbedViews as the one to keep, and does nothing when the
 * manager is gone or no view is active.
 */
#include "uifw/widgets/containers/CCmdCloseAllTabsButThis.h"

#include "uifw/widgets/containers/CCmdCloseAllTabs.h"

namespace RKUIMFC {

bool CCmdCloseAllTabsButThis::Execute(const CVQUICntxPtr&)
{
    std::shared_ptr<CAppViewManager> manager = m_manager.lock();
    CAppViewPtr active;
    if (manager && manager->GetActiveView(active))
        CloseTabbedViews(*manager, active->GetId());
    return true;
}

} // namespace RKUIMFC
