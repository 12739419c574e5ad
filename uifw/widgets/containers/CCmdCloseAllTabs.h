#pragma once
// "Close All" and "Close All But This" of the tab context menu: close the tabbed views in
// record order, each through the view manager and not forced, so that a view that vetoes
// keeps its tab.

#include "uifw/commands/CVQCommandSimpleBase.h"
#include "uifw/views/CAppViewManager.h"

#include <memory>

namespace RKUIMFC {

// Closes every view of the manager whose container state is tabbed, except the view with
// id keepId (0: none).
void CloseTabbedViews(CAppViewManager& manager, int keepId);

class CCmdCloseAllTabs : public CVQCommandSimpleBase {
public:
    explicit CCmdCloseAllTabs(std::weak_ptr<CAppViewManager> manager) : m_manager(std::move(manager)) {}

    // Always true; nothing happens once the manager is gone.
    bool Execute(const CVQUICntxPtr& uiContext) override;

private:
    std::weak_ptr<CAppViewManager> m_manager;
};

} // namespace RKUIMFC
