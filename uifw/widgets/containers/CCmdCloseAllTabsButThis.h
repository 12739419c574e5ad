#pragma once
// "Close All But This": closes every tabbed view but the active one; nothing without an
// active view.

#include "uifw/commands/CVQCommandSimpleBase.h"
#include "uifw/views/CAppViewManager.h"

#include <memory>

namespace RKUIMFC {

class CCmdCloseAllTabsButThis : public CVQCommandSimpleBase {
public:
    explicit CCmdCloseAllTabsButThis(std::weak_ptr<CAppViewManager> manager) : m_manager(std::move(manager)) {}

    // Always true.
    bool Execute(const CVQUICntxPtr& uiContext) override;

private:
    std::weak_ptr<CAppViewManager> m_manager;
};

} // namespace RKUIMFC
