/*
 * Fetches the theme from the running application's UI engine on every call, so nothing here caches
 * a theme pointer.
 */
#include "modules/common/LendingViewTheme.h"

#include "app/shell/application/CVQApp.h"
#include "app/shell/engine/CVQUIEngine.h"

namespace QBUI {

CAppThemeInfoBase* GetProgramLendingTheme()
{
    CVQApp* app = GetApp();
    const std::shared_ptr<CVQUIEngine> engine = app ? app->GetUIEngine() : nullptr;
    return engine ? engine->GetTheme() : nullptr;
}

} // namespace QBUI
