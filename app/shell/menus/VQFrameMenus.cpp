/*
 * Connects the menu runs to the frame's entries and holds the language manager they share with the
 * rest of the program.
 */
#include "app/shell/menus/VQFrameMenus.h"

#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/frameapi/CMainFrameI.h"
#include "app/shell/menus/CControlRecentFileListEx.h"
#include "app/shell/menus/CDynamicMenuItemsShell.h"
#include "app/shell/menus/CMLangMenuList.h"
#include "core/resources/CLangManager.h"

namespace QBUI {

void InstallFrameMenuFills(CMainFrameI& frame, const std::shared_ptr<CVQUIEngine>& engine)
{
    // Without an engine there is no recent list to refer to, so that run is left out.
    if (engine)
        frame.SetMenuFill(CVQUIEngine::kRecentFirstCommand, CControlRecentFileListEx(engine->GetRecentFileList()));
    frame.SetMenuFill(11101, CDynamicMenuItemsShell([&frame] { return frame.GetISViewModel(); }));
    frame.SetMenuFill(CMLangMenuList::kFirstId, CMLangMenuList(GetAppLangManager(), frame.GetCommandActions()));
}

MLHlpr::CLangManager& GetAppLangManager()
{
    // Constructed by the first call; later calls get the same object.
    static MLHlpr::CLangManager manager;
    return manager;
}

} // namespace QBUI
