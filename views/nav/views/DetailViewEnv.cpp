/*
 * Collects what a detail view needs from the running program into one record, then serves the
 * theme and view activation from that record. The theme is kept as a getter and asked on each use.
 */
#include "views/nav/views/DetailViewEnv.h"

#include "app/shell/application/CVQApp.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/engine/VQEngineTheme.h"
#include "app/shell/frame/CMainFrame.h"
#include "core/errors/VQError.h"
#include "uifw/views/CAppViewManager.h"

namespace QBUI {

SDetailViewEnv GetProgramDetailViewEnv()
{
    CVQApp* app = GetApp();
    VQVerifyNotNull(app);
    SDetailViewEnv env;
    // Without an engine these four members stay empty but the frame is still taken;
    // GetDetailViewTheme then returns null and ActivateDetailView does nothing.
    if (const std::shared_ptr<CVQUIEngine> engine = app->GetUIEngine()) {
        env.navigation = engine->GetNavigationContext();
        env.viewManager = engine->GetViewManager();
        env.uiContext = engine->GetContextWindow();
        env.theme = MakeEngineThemeGetter(engine);
    }
    env.frame = app->GetMainFrame();
    return env;
}

CAppThemeInfoBase* GetDetailViewTheme(const SDetailViewEnv& env) { return env.theme ? env.theme() : nullptr; }

void ActivateDetailView(const SDetailViewEnv& env, const std::shared_ptr<RKUIMFC::CAppViewI>& view)
{
    // The lock keeps the manager alive during the call.
    const std::shared_ptr<RKUIMFC::CAppViewManager> manager = env.viewManager.lock();
    if (manager && view)
        manager->SetActiveView(view);
}

} // namespace QBUI
