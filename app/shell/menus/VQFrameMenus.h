#pragma once
// The runs of entries that the main window's menus make when they open: the recent
// catalogues (57616), the desktop actions on the selected item (11101) and the UI
// languages (301).

#include <memory>

class CVQUIEngine;

namespace MLHlpr {
class CLangManager;
}

namespace QBUI {

class CMainFrameI;

// Installs the three runs on the frame's entries; the frame and the engine outlive them.
void InstallFrameMenuFills(CMainFrameI& frame, const std::shared_ptr<CVQUIEngine>& engine);

// The program's language manager, made on first use: the application loads the installed
// languages into it at start-up (numbered from 301) and the language menu lists them.
MLHlpr::CLangManager& GetAppLangManager();

} // namespace QBUI
