/*
 * Makes the item-properties view from an environment that a callable supplies anew for each view.
 * View model, view, controller and window are made in that order, and the caller's outputs are set
 * only at the end.
 */
#include "modules/itemprops/CAppViewFactoryISPropsImpl.h"

#include "app/models/CVQAppModelISViewImpl.h"
#include "app/shell/application/CVQApp.h"
#include "modules/itemprops/CCmdCtrlItemProps.h"
#include "modules/itemprops/CViewModelItemPropsImpl.h"

namespace QBUI {

SISPropsFactoryEnv GetProgramISPropsEnv()
{
    CVQApp* app = GetApp();
    VQVerifyNotNull(app);
    // The item loader stays empty, which selects reading from the open catalogue.
    SISPropsFactoryEnv env;
    app->GetISViewModel(env.isViewModel);
    env.view = GetProgramDetailViewEnv();
    return env;
}

CAppViewFactoryISPropsImpl::CAppViewFactoryISPropsImpl(std::function<SISPropsFactoryEnv()> env) : m_env(std::move(env))
{
    // An empty callable is refused here, at construction, and not at the first CreateView.
    VQVerify(static_cast<bool>(m_env));
}

void CAppViewFactoryISPropsImpl::CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                                            std::shared_ptr<CHostWndI>& window)
{
    SISPropsFactoryEnv env = m_env();
    VQVerifyNotNull(env.isViewModel.get());
    auto viewModel = std::make_shared<ItemPropsView::CViewModelItemPropsImpl>(env.isViewModel, env.itemLoader);
    // The view has to be owned by a shared_ptr before CreateWnd, since its window handlers are
    // built from weak_from_this.
    auto created = std::make_shared<CAppViewISPropsImpl>(viewId, viewModel, std::move(env.view));
    // The controller works on the same view model as the view, so its edits act on the rows shown.
    created->SetController(std::make_shared<ItemPropsView::CCmdCtrlItemProps>(viewModel));
    std::shared_ptr<CHostWndI> wnd = created->CreateWnd(parent, 0);
    view = std::move(created);
    window = std::move(wnd);
}

} // namespace QBUI
