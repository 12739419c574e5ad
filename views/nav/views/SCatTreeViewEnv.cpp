#include "views/nav/views/SCatTreeViewEnv.h"

#include "app/shell/application/CVQApp.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/frame/CMainFrame.h"
#include "core/errors/VQError.h"
#include "views/list/dnd/CDragFeatureSupportISViewImpl.h"
#include "views/nav/views/CAppViewCatTreeImpl.h"

namespace QBUI {

SCatTreeViewEnv MakeAppCatTreeViewEnv()
{
    CVQApp* app = GetApp();
    VQVerifyNotNull(app);
    const std::shared_ptr<CVQUIEngine> engine = app->GetUIEngine();
    VQVerifyNotNull(engine.get());
    SCatTreeViewEnv env;
    env.viewManager = engine->GetViewManager();
    env.navigation = engine->GetNavigationContext();
    env.uiContext = engine->GetContextWindow();
    env.settings = app->GetAppSettings();
    // A tree of the saved layout is made while the main window is being built.
    CCommandBarsI* commandBars = nullptr;
    if (GetMainFrameCommandBars(commandBars))
        env.commandBars = commandBars;
    // Items dragged from the lists are dropped on the tree's nodes.
    env.dropSupport = [controller = engine->GetDragDropController()](std::weak_ptr<CAppViewCatTreeImpl> view)
        -> std::shared_ptr<RKUIMFC::CDragFeatureSupportI> {
        const std::shared_ptr<CAppViewCatTreeImpl> tree = view.lock();
        if (!tree || !controller)
            return nullptr;
        return std::make_shared<CDragFeatureSupportISViewImpl>(
            SISDragEnv{controller, {}}, std::weak_ptr<RKUIMFC::CAppViewI>(std::shared_ptr<RKUIMFC::CAppViewI>(tree)),
            tree->GetWnd());
    };
    return env;
}

} // namespace QBUI
