#include "app/shell/menus/VQFrameMenus.h"

#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/frame/CFrameCommandBars.h"
#include "app/shell/frame/CMainFrame.h"
#include "app/shell/menus/CControlRecentFileListEx.h"
#include "app/shell/menus/CDynamicMenuItemsShell.h"
#include "app/shell/menus/CMLangMenuList.h"
#include "core/resources/CLangManager.h"

namespace QBUI {

void InstallFrameMenuFills(CMainFrame& frame, const std::shared_ptr<CVQUIEngine>& engine)
{
    CFrameCommandBars& bars = frame.GetFrameCommandBars();
    if (auto recent = bars.GetDynamicEntries(CVQUIEngine::kRecentFirstCommand); recent && engine)
        recent->SetFill(CControlRecentFileListEx(engine->GetRecentFileList()));
    if (auto shell = bars.GetDynamicEntries(11101))
        shell->SetFill(CDynamicMenuItemsShell([&frame] { return frame.GetISViewModel(); }));
    if (auto languages = bars.GetDynamicEntries(CMLangMenuList::kFirstId))
        languages->SetFill(CMLangMenuList(GetAppLangManager(), frame.GetCommandActions()));
}

MLHlpr::CLangManager& GetAppLangManager()
{
    static MLHlpr::CLangManager manager;
    return manager;
}

} // namespace QBUI
