#pragma once
// The command controller of the commands that act on catalogue items, first in the main
// frame's chain: scan (161) and update (169), new virtual folders (132, 2102), the list
// folder in a bookmark-folder view (2101), opening an item's file or folder (211, 212) and
// web links (213), copying files back to disk (214), showing a container in the catalogue
// list (215, 217), saving a stored preview (216), bookmark folders (218-221), deleting
// (135: a name being typed in place is dropped before the question, as Esc drops it) and the
// desktop actions of the item menu (11102-11104).
//
// The dialogs and views these commands use beyond the program's boxes come through seams;
// a command whose seam is empty is disabled. Files, folders and links open through the
// desktop opener (an argument vector, never a shell): a link with a scheme other than
// http, https, ftp and mailto, and a file that is a program or a desktop entry, are opened
// only after the user said yes. The enabled state of 169 and 211-213 is kept per command
// until the selection changes (ClearUpdateCache, called by the frame). Errors end a
// command quietly (logged) unless said otherwise. GUI thread.

#include "app/shell/catalog/VQCatalogUI.h"
#include "core/desktop/VQLaunch.h"
#include "model/collections/CVQISColEx.h"
#include "model/item/CVQCatModuleISI.h"
#include "model/item/SISKey.h"
#include "services/commands/copy/CVQDlgCopyProgressI.h"
#include "uifw/mvc/CController.h"

#include <functional>
#include <memory>
#include <unordered_map>

class CVQAppModelCatalogImpl;
class CVQAppModelISViewImpl;
class CVQAppSettings;

namespace QBUI {

// The scan and update UI commands (their dialogs come with them).
struct SItemScanSeams {
    std::function<void()> scan; // runs the scan UI command (161)
    // 169: true when the items can be updated together; isFile says file or folder update
    std::function<bool(const CVQISCol& items, bool& isFile)> canUpdate;
    std::function<void(const CVQISCol& items, const CVQCatModuleISPtr& module, bool isFile)> update;
};

// The item views the commands steer.
struct SItemViewSeams {
    // 132: selects the item in the active item view (bringing up the catalogue list when
    // that view cannot) and makes it the view's current item; false when it could not.
    std::function<bool(const SISKey& item)> selectInItemView;
    // 2101: shows the folder in the bookmark-folder view (made when there is none).
    std::function<void(ULONGLONG folderId)> showListFolder;
    // 2102: selects the new folder in the catalogue tree, when one is shown.
    std::function<void(const SISKey& item)> selectInCatalogTree;
    // 215, 217: brings up a catalogue list (a new one when asked) at the container item,
    // selected and focused; false when it could not.
    std::function<bool(const CVQISPtr& item, bool newView)> locateInCatalogList;
    // 219, 220: the folder shown by the active view when it is a bookmark-folder view with
    // a focused item; false otherwise.
    std::function<bool(ULONGLONG& folderId)> activeBkmFolder;
};

// The dialogs of the commands.
struct SItemDialogSeams {
    // 214: the copy progress dialog.
    CVQDlgCopyProgressFactory copyProgress;
    // 218, 220, 221: the bookmark-folder picker with its title string: true with the
    // chosen folder and whether the user asked to open it afterwards; false when cancelled.
    std::function<bool(UINT titleId, ULONGLONG& folderId, bool& openFolder)> pickBkmFolder;
};

class CCmdCtrlIS : public RKMVC::CController {
public:
    // The models are taken from the application's model list. The settings record receives
    // the copy's target folder (none: the one the UI engine was handed). The launcher starts
    // the desktop opener (none: xdg-open watched, its failure shown).
    CCmdCtrlIS(SCatalogUIEnv env, std::shared_ptr<CVQAppSettings> settings = {}, VQLauncher launcher = {});
    ~CCmdCtrlIS() override;

    // Never cloned: the controller serves the main frame only.
    RKMVC::CControllerPtr Clone() override { return nullptr; }

    // A library that fills some fields of the seams reads them first and sets them back
    // with its own fields filled, keeping those of the others.
    void SetScanSeams(SItemScanSeams seams) { m_scan = std::move(seams); }
    void SetViewSeams(SItemViewSeams seams) { m_views = std::move(seams); }
    const SItemViewSeams& GetViewSeams() const { return m_views; }
    void SetDialogSeams(SItemDialogSeams seams) { m_dialogs = std::move(seams); }
    const SItemDialogSeams& GetDialogSeams() const { return m_dialogs; }
    // The record that keeps the copy's target folder; none: the application's.
    void SetSettings(std::shared_ptr<CVQAppSettings> settings) { m_settings = std::move(settings); }
    // None: xdg-open watched, its failure shown.
    void SetLauncher(VQLauncher launcher) { m_launcher = std::move(launcher); }

    // Forgets the cached enabled states: the selection changed.
    void ClearUpdateCache() { m_updateCache.clear(); }

    // How often the item command set was built for a cached state (for tests).
    int GetCommandSetBuilds() const { return m_commandSetBuilds; }

private:
    void AddHandlers();
    void AddCommand(UINT id, void (CCmdCtrlIS::*handler)(), const wchar_t* name);
    bool IsCatalogOpen() const;
    bool HasSelection() const;
    // The cached answer of the item command set for the selection.
    bool IsOfferedCached(UINT id);
    // False for an empty selection, an item that does not load, and on a CVQError.
    bool EverySelected(const std::function<bool(const SISKey&, const CVQISPtr&)>& test) const;
    // False without a focused item and on a CVQError.
    bool FocusedIs(const std::function<bool(const CVQISPtr&)>& test) const;
    bool CanAddToBkmFolder() const;
    bool CanDeleteSelection() const;

    CVQISColExPtr LoadSelection() const;
    CVQISPtr LoadFocused() const;

    void OnUpdate();
    void OnNewVirtualFolder();
    void OnShowListFolder();
    void OnNewVirtualFolderInListFolder();
    void OnOpenFile();
    void OnOpenFolder();
    void OnOpenWebLinks();
    void OnCopyFiles();
    void OnShowInList(bool newView);
    void OnSaveStoredPreview();
    void OnAddToBkmFolder();
    void OnAddToRememberedBkmFolder();
    void OnRemoveFromBkmFolder();
    void OnMoveToBkmFolder();
    // The folder the picker was asked to open, in the bookmark-folder view (2101's seam).
    void ShowBkmFolder(ULONGLONG folderId);
    void OnDelete();
    void OnDesktopAction(UINT id);

    SCatalogUIEnv m_env;
    std::shared_ptr<CVQAppSettings> m_settings;
    VQLauncher m_launcher;
    std::shared_ptr<CVQAppModelCatalogImpl> m_catalogModel;
    std::shared_ptr<CVQAppModelISViewImpl> m_viewModel;
    SItemScanSeams m_scan;
    SItemViewSeams m_views;
    SItemDialogSeams m_dialogs;
    std::unordered_map<UINT, bool> m_updateCache;
    int m_commandSetBuilds = 0;
};

} // namespace QBUI
