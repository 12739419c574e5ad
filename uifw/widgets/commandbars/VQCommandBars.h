#pragma once

// Command bars built from resources: the menu bar, popup menus, toolbars and shortcuts of
// the main window, every item the shared action of its command (QBUI::CCommandActions),
// and the update pass bound to the routing's command-state query.

#include "uifw/menus/CMenuDesc.h"
#include "uifw/resources/VQCommandBarResources.h"

class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace RKMVC {
class CMsgHandlerI;
}

namespace QBUI {
class CCommandActions;
}

namespace VQCmdBars {

// Appends the items to the menu: commands as their actions (the action takes the item's
// text), separators, popups as submenus. Every menu made is watched for the update pass.
void FillMenu(QMenu* menu, const std::vector<SMenuItem>& items, QBUI::CCommandActions& actions);
// The menu bar gets one menu per top-level popup (top-level commands become actions).
void FillMenuBar(QMenuBar* bar, const CMenuDesc& menu, QBUI::CCommandActions& actions);
// A toolbar with the commands' actions and separators, watched for the toolbar pass.
QToolBar* BuildToolBar(const SToolBarDesc& desc, QBUI::CCommandActions& actions, QWidget* parent);
// Gives the commands of the table their shortcuts; keys that Qt cannot read are skipped
// (answered as the count of keys applied).
int ApplyAccelerators(const SAcceleratorTable& table, QBUI::CCommandActions& actions);
// The update pass asks the target's update handlers (QueryCommandState).
void BindCommandState(QBUI::CCommandActions& actions, RKMVC::CMsgHandlerI& target);

} // namespace VQCmdBars
