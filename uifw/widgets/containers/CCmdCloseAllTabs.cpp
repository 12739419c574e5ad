/*
 * Collects the ids of the tabbed views from the manager's records, leaving out keepId, and then
 * closes them one by one; the command calls this with 0, which keeps none.
 */
#include "uifw/widgets/containers/CCmdCloseAllTabs.h"

#include <vector>

namespace RKUIMFC {

void CloseTabbedViews(CAppViewManager& manager, int keepId)
{
    // Ids first: every close reorders and shortens the records.
    std::vector<int> ids;
    for (std::size_t i = 0; i < manager.GetViewCount(); ++i) {
        if (manager.GetViewContainerState(i) != kViewStateTabbed)
            continue;
        const int id = manager.GetViewAt(i)->GetId();
        if (id != keepId)
            ids.push_back(id);
    }
    for (int id : ids)
        manager.CloseView(id, false);
}

bool CCmdCloseAllTabs::Execute(const CVQUICntxPtr&)
{
    // The lock fails once the container that lent the manager is destroyed.
    if (std::shared_ptr<CAppViewManager> manager = m_manager.lock())
        CloseTabbedViews(*manager, 0);
    return true;
}

} // namespace RKUIMFC
