#pragma once
// Turns a command set into a popup menu description.

#include "uifw/commands/CAppCommandSetBuilderBaseImpl.h"
#include "uifw/menus/CCommandBarsI.h"
#include "uifw/menus/CMenuDesc.h"

namespace RKUIMFC {

// The caption a command's command-bar control carries; for a command that no menu or
// toolbar holds, the text of its string (up to a line break). False when neither has one.
bool FindCommandCaption(CCommandBarsI& commandBars, UINT commandId, std::wstring& caption);

// False for an empty set (menu stays empty). Otherwise fills the empty menu: a separator
// between commands of different groups (never leading, trailing or doubled), the commands with
// their captions (FindCommandCaption; a command without one is left out),
// one submenu per submenu title (the title a language string), and as default item the
// command with the smallest order within its group (the first such on ties).
bool FillCommandMenu(CCommandBarsI& commandBars, const CAppCommandSet& set, CMenuDesc& menu);

} // namespace RKUIMFC
