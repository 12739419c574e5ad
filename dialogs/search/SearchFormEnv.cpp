// The search form's record of the running program (MakeAppSearchFormEnv): kept apart from
// the form, which knows nothing of the main frame.

#include "dialogs/search/CAppViewSearchFormImpl.h"

#include "app/shell/application/CVQApp.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/engine/VQEngineTheme.h"
#include "app/shell/frame/CMainFrame.h"
#include "core/errors/VQError.h"

#include <QPointer>

namespace QBUI {

SSearchFormEnv MakeAppSearchFormEnv()
{
    SSearchFormEnv env;
    env.pages = MakeAppSearchPagesEnv();
    CVQApp* app = GetApp();
    VQVerifyNotNull(app);
    const auto engine = app->GetUIEngine();
    VQVerifyNotNull(engine.get());
    env.manager = engine->GetViewManager();
    env.theme = MakeEngineThemeGetter(engine);
    QPointer<CMainFrame> frame = app->GetMainFrame();
    env.postSearch = [frame] {
        if (frame)
            QMetaObject::invokeMethod(
                frame.data(), [frame] { if (frame) frame->OnCmdMsg(CAppViewSearchFormImpl::kCmdSearchForm, CN_COMMAND, nullptr, nullptr); },
                Qt::QueuedConnection);
    };
    env.focusMainWindow = [frame] {
        if (frame)
            frame->setFocus(Qt::OtherFocusReason);
    };
    return env;
}

} // namespace QBUI
