/*
 * Moves a view by finding the container that holds it and the one that accepts the wanted state,
 * closing and showing it if they differ, then setting the state.
 */
#include "uifw/commands/CCmdSwitchAppViewState.h"

#include <utility>

namespace RKUIMFC {

CCmdSwitchAppViewState::CCmdSwitchAppViewState(std::weak_ptr<CAppViewManager> manager, int state)
    : m_state(state), m_manager(std::move(manager))
{
}

CCmdSwitchAppViewState::CCmdSwitchAppViewState(CAppViewI* view, std::weak_ptr<CAppViewManager> manager, int state)
    : m_state(state), m_manager(std::move(manager)), m_view(view)
{
}

bool CCmdSwitchAppViewState::Execute(const CVQUICntxPtr&)
{
    std::shared_ptr<CAppViewManager> manager = m_manager.lock();
    if (!manager)
        return true;
    CAppViewI* view = m_view;
    // Keeps the active view alive while the raw pointer is in use.
    CAppViewPtr active;
    if (!view && manager->GetActiveView(active))
        view = active.get();
    if (!view)
        return true;

    const int id = view->GetId();
    CAppViewContainerPtr holding = manager->FindHoldingContainer(id);
    CAppViewContainerPtr accepting = manager->FindAcceptingContainer(m_state);
    // Both checks come before CloseView, so a missing container throws while the view is still in
    // place.
    VQVerifyNotNull(holding);
    VQVerifyNotNull(accepting);
    // One container can serve several states; then only the state changes.
    if (holding->GetContainerId() != accepting->GetContainerId()) {
        holding->CloseView(id);
        accepting->ShowView(id);
    }
    accepting->SetViewState(id, m_state);
    return true;
}

} // namespace RKUIMFC
