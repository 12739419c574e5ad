#include "views/nav/views/SCatTreeViewEnv.h"

#include "app/shell/application/CVQApp.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/frame/CMainFrame.h"
#include "core/errors/VQError.h"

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
    return env;
}

} // namespace QBUI
