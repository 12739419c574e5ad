#pragma once
// The icons of the main window's commands: one table from command id to a name of the
// freedesktop icon theme, shown in menus and on toolbar buttons (whose texts become their
// tooltips). The icons come from the desktop's theme as the items' icons do, with the item
// model's theme (Adwaita, installed with the program's dependencies) where the desktop has
// none. GUI thread.

#include "platform/win/WinTypes.h"

#include <utility>
#include <vector>

namespace QBUI {
class CCommandActions;
}

namespace QBUI {

// The theme's name of the command's icon; nullptr for a command without one (a run of
// entries made when a menu opens, the quick-search box).
const wchar_t* GetCommandIconName(UINT commandId);
// Every (command id, icon name) of the table, in command order.
std::vector<std::pair<UINT, const wchar_t*>> GetCommandIconTable();

// Makes the item model's theme the fallback of the toolkit's icon look-up, and the theme
// itself when the desktop names none.
void EnsureCommandIconTheme();
// Gives every action of the set whose command has an icon that icon.
void ApplyCommandIcons(QBUI::CCommandActions& actions);

} // namespace QBUI
