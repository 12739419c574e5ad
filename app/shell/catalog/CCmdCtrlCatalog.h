#pragma once
// The command controller of the catalogue-level commands of the main window: new (101), open
// (102), save (103) and close (105) a catalogue, the eight recent-catalogue entries
// (57616-57623), repair (167) and compaction (168), the XML export and import wizards (121,
// 122), the category manager (163) and the scan-profile manager (166).
//
// New, open, close and a recent entry first ask to save a modified catalogue: Cancel stops
// the command, and so does Yes when the save fails. Open and a recent entry ask only once
// the chosen file was found to be a catalogue: a file that is not leaves the open catalogue
// as it is. A recent entry outside the list or empty does nothing; one whose file is gone
// says so and offers to remove it from the list. Repair and compaction ask first, then ask
// to save a modified catalogue (anything but Yes stops them), run on a worker under the
// wait dialog and report their outcome in a box. Errors end a command quietly
// (logged); the open operation shows its own warnings. GUI thread.
//
// The wizards and managers come through SCatalogDialogSeams: a command whose seam is empty
// is disabled.

#include "app/shell/catalog/VQCatalogUI.h"
#include "uifw/mvc/CController.h"

#include <functional>
#include <memory>

class QWidget;
class CCatalogDocInfo;
class CVQCatalog;
class CVQAppModelCatalogImpl;

namespace QBUI {

// The dialogs of the catalogue commands, each filled by the library that brings it.
struct SCatalogDialogSeams {
    // 121 (export) and 122 (import, importing set): runs the catalogue XML wizard, which
    // executes the command its pages built.
    std::function<void(QWidget* owner, bool importing)> xmlWizard;
    // 163: the category manager over the open catalogue (not asked without one).
    std::function<void(QWidget* owner, const std::shared_ptr<CVQCatalog>& catalog)> categoryManager;
    // 166: the scan-profile manager.
    std::function<void(QWidget* owner)> scanProfiles;
};

class CCmdCtrlCatalog : public RKMVC::CController {
public:
    static constexpr UINT kCmdNew = 101;
    static constexpr UINT kCmdOpen = 102;
    static constexpr UINT kCmdSave = 103;
    static constexpr UINT kCmdClose = 105;
    static constexpr UINT kCmdExportXml = 121;
    static constexpr UINT kCmdImportXml = 122;
    static constexpr UINT kCmdCategories = 163;
    static constexpr UINT kCmdScanProfiles = 166;
    static constexpr UINT kCmdRepair = 167;
    static constexpr UINT kCmdCompact = 168;
    static constexpr UINT kCmdRecentFirst = 57616;
    static constexpr UINT kCmdRecentLast = 57623;

    // The catalogue model is taken from the application's model list, the document record
    // from the engine.
    explicit CCmdCtrlCatalog(SCatalogUIEnv env);
    ~CCmdCtrlCatalog() override;

    // Never cloned: the controller serves the main frame only.
    RKMVC::CControllerPtr Clone() override { return nullptr; }

    // A library that fills some fields reads them first and sets them back with its own.
    void SetDialogSeams(SCatalogDialogSeams seams) { m_dialogs = std::move(seams); }
    const SCatalogDialogSeams& GetDialogSeams() const { return m_dialogs; }

private:
    void AddHandlers();
    // True when the command may go on: nothing modified, No, or Yes and the save succeeded.
    bool PromptSave();
    void OnNew();
    void OnOpen();
    void OnClose();
    void OnRecent(UINT id);
    // The open catalogue (the internal error without one) once the user confirmed, saved
    // first when modified and the save prompt was answered Yes; null when the user declined
    // either (the changes then stay unsaved) or the save failed.
    std::shared_ptr<CVQCatalog> ConfirmMaintenance(UINT instructionId, UINT contentId);
    void OnRepair();
    void OnCompact();
    void OpenFile(const std::wstring& path);

    SCatalogUIEnv m_env;
    std::shared_ptr<CVQAppModelCatalogImpl> m_catalogModel;
    std::shared_ptr<CCatalogDocInfo> m_docInfo;
    SCatalogDialogSeams m_dialogs;
};

} // namespace QBUI
