/*
 * Makes navigation views together with their windows. Each factory builds the view, lets it create
 * its window under the given parent, and only then fills the caller's two out-parameters.
 */
#include "views/nav/views/NavViewFactories.h"

#include "app/shell/application/CVQApp.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "views/nav/views/CAppViewCatTreeImpl.h"
#include "views/nav/views/CAppViewTestImpl.h"

namespace QBUI {

void CAppViewFactoryCatTreeImpl::CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                                            std::shared_ptr<CHostWndI>& window)
{
    // The environment is asked for anew here, so each tree gets the state at its own creation.
    auto created = std::make_shared<CAppViewCatTreeImpl>(viewId, m_env());
    std::shared_ptr<CHostWndI> wnd = created->CreateWnd(parent, 0);
    // The window has to exist by now, because the move leaves created null.
    view = std::move(created);
    window = std::move(wnd);
}

std::weak_ptr<RKUIMFC::CAppViewManager> AppViewManagerOfApp()
{
    CVQApp* app = GetApp();
    VQVerifyNotNull(app);
    const auto engine = app->GetUIEngine();
    // A missing engine is an error here, whereas GetProgramDetailViewEnv accepts it.
    VQVerifyNotNull(engine.get());
    return engine->GetViewManager();
}

void CAppViewFactoryEmptyImpl::CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view,
                                          std::shared_ptr<CHostWndI>& window)
{
    std::shared_ptr<CAppViewEmptyBaseImpl> created;
    // Every kind other than kAppViewTest gives the overview, not just 9.
    if (m_kind == kAppViewTest)
        created = std::make_shared<CAppViewTestImpl>(viewId, m_manager());
    else
        created = std::make_shared<CAppViewCatOverviewImpl>(viewId, m_manager());
    std::shared_ptr<CHostWndI> wnd = created->CreateWnd(parent, 0);
    view = std::move(created);
    window = std::move(wnd);
}

} // namespace QBUI
