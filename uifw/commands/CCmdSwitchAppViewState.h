#pragma once
// Moves a view into another container state: from its tab into a docking pane, back, or
// into a floating pane. Acts on a given view, or on whatever view is active when it runs.
// The view keeps its record and id; the active view does not change.

#include "uifw/commands/CVQCommandSimpleBase.h"
#include "uifw/views/CAppViewManager.h"

#include <memory>

namespace RKUIMFC {

class CCmdSwitchAppViewState : public CVQCommandSimpleBase {
public:
    CCmdSwitchAppViewState(std::weak_ptr<CAppViewManager> manager, int state);
    // view is not owned; it must outlive the command.
    CCmdSwitchAppViewState(CAppViewI* view, std::weak_ptr<CAppViewManager> manager, int state);

    // Always true; nothing happens without a view. A missing holding or accepting container
    // throws CVQError (VQVerify).
    bool Execute(const CVQUICntxPtr& uiContext) override;

private:
    int m_state;
    std::weak_ptr<CAppViewManager> m_manager;
    CAppViewI* m_view = nullptr;
};

} // namespace RKUIMFC
