#include "views/list/lists/SCatListViewEnv.h"

#include "app/shell/application/CVQApp.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/frame/CFrameCommandBars.h"
#include "app/shell/frame/CMainFrame.h"
#include "core/errors/VQError.h"

namespace QBUI {

SCatListViewEnv MakeAppCatListViewEnv()
{
    CVQApp* app = GetApp();
    VQVerifyNotNull(app);
    const std::shared_ptr<CVQUIEngine> engine = app->GetUIEngine();
    VQVerifyNotNull(engine.get());
    SCatListViewEnv env;
    env.viewManager = engine->GetViewManager();
    env.navigation = engine->GetNavigationContext();
    env.tips = engine->GetISUICallback();
    env.operations = engine->GetUIOperations();
    env.theme = engine->GetTheme();
    if (CMainFrame* frame = app->GetMainFrame()) {
        env.frame = frame;
        env.commandBars = &frame->GetFrameCommandBars();
    }
    return env;
}

} // namespace QBUI
