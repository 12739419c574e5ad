#include "views/list/lists/SCatListViewEnv.h"

#include "app/shell/application/CVQApp.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/frame/CMainFrame.h"
#include "core/errors/VQError.h"
#include "uifw/widgets/errorboxes/VQAppErrorBoxes.h"

#include <QMainWindow>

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
    env.drag.controller = engine->GetDragDropController();
    // Lists of the saved layout are made while the main window is being built, before the
    // application holds it: the window is the GUI thread's.
    CCommandBarsI* commandBars = nullptr;
    if (GetMainFrameCommandBars(commandBars))
        env.commandBars = commandBars;
    env.frame = qobject_cast<QMainWindow*>(GetThreadMainWindow());
    return env;
}

} // namespace QBUI
