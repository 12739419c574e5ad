#pragma once
// The main window's command bars as the toolkit-free UI needs them: the caption a command
// carries there, and showing a popup menu.

#include "uifw/menus/CMenuDesc.h"
#include "uifw/routing/VQUITypes.h"

#include <string>

class CCommandBarsI {
public:
    virtual ~CCommandBarsI() = default;
    // The caption of the command-bar control with that command id, looked for in the
    // context menus (in order), then in the menu bar, then among the toolbars' buttons (hidden
    // toolbars too, and the drop-downs of their buttons); false when there is none.
    virtual bool FindControlCaption(UINT id, std::wstring& caption) = 0;
    // Shows the menu as a popup at a screen point (flags: TPM_*); a chosen item arrives as
    // WM_COMMAND with its id at the main window.
    virtual void TrackPopupMenu(const CMenuDesc& menu, SPoint point, UINT flags) = 0;
};
