#pragma once
// The main window's arrangement of views, kept between runs in one file per user
// ("quillbrook.cfg" beside the settings file): a short header, then the view manager's
// layout block. The window's placement is saved with it, as the value "MainWindow" of the
// settings' "UI" sub-key. The file is written only while a catalogue is open, so that a
// run without a catalogue leaves both the file and the placement as they were.
//
// File layout (little-endian): magic "QBUI" (0x49554251), version 0x0209 (16 bit), the
// view manager's block (uifw/layout/VQAppViewLayout.h).

#include "core/settings/CVQSettingsFileI.h"
#include "uifw/views/CAppViewI.h"
#include "platform/win/WinTypes.h"

#include <memory>
#include <string>

class CVQCatalog;
class QWidget;

namespace RKUIMFC {
class CAppViewManager;
}

namespace QBUI {

inline constexpr DWORD kLayoutFileMagic = 0x49554251;
inline constexpr WORD kLayoutFileVersion = 0x0209;
inline constexpr const wchar_t* kLayoutFileName = L"quillbrook.cfg";
inline constexpr const wchar_t* kPlacementSubKey = L"UI";
inline constexpr const wchar_t* kPlacementValue = L"MainWindow";

// The dock container that the default arrangement fills.
inline constexpr int kDockContainerId = 2;

class CLayoutFile {
public:
    // manager, mainWindow (may be null: no placement) and settings (may be null: no
    // placement) must outlive the object.
    CLayoutFile(RKUIMFC::CAppViewManager& manager, QWidget* mainWindow, CVQSettingsFilePtr settings);

    // The frame sets it while a catalogue layout is up.
    void SetCatalogOpen(bool open) { m_catalogOpen = open; }
    bool IsCatalogOpen() const { return m_catalogOpen; }

    // The file's path in the per-user settings folder ($XDG_CONFIG_HOME/quillbrook/).
    static std::wstring GetLayoutFilePath();

    // True when the file was read and the manager restored its block. False for a missing
    // file, another magic or version, a short file or a block the manager refuses; the
    // manager then holds no view that the file would have restored.
    bool LoadLayout();
    // Writes the file and then the placement; nothing unless a catalogue is open. The new
    // file replaces the old one only once it is whole: a save that fails leaves the old
    // file (and the placement) as they were. True when both were written.
    bool SaveLayout();
    // The catalogue list in a tab and the five panes of the default arrangement (a pane
    // whose view cannot be made is left out), each view bound to the catalogue; notes and
    // preview share one pane and the search form is auto-hidden. Throws CVQError when the
    // catalogue list cannot be opened.
    void BuildDefaultLayout(const std::shared_ptr<CVQCatalog>& catalog);
    // The pane of the kind as the default arrangement docks it (beside its neighbour when
    // that is open, else at the frame), bound to the catalogue: how a pane the user closed
    // comes back. Empty for a kind the arrangement has no pane of, or when it cannot be made.
    RKUIMFC::CAppViewPtr OpenDefaultPane(int kind, const std::shared_ptr<CVQCatalog>& catalog);

private:
    bool SavePlacement();
    // Gives the default panes their sizes once the window has laid them out.
    void SizeDefaultPanes();

    RKUIMFC::CAppViewManager& m_manager;
    QWidget* m_mainWindow;
    CVQSettingsFilePtr m_settings;
    bool m_catalogOpen = false;
};

} // namespace QBUI
