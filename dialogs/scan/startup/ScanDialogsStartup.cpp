#include "dialogs/scan/startup/ScanDialogsStartup.h"

#include "app/core/VQISRefHelpers.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/application/CVQApp.h"
#include "app/shell/catalog/CCmdCtrlCatalog.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/engine/VQEngineTheme.h"
#include "app/shell/frame/CMainFrame.h"
#include "app/shell/scan/VQScanDialogs.h"
#include "app/shell/scan/VQScanUI.h"
#include "catalog/catalog/CVQCatalog.h"
#include "core/errors/VQError.h"
#include "dialogs/scan/folders/CVQDlgSelectFSFolders.h"
#include "dialogs/scan/profiles/CVQDlgManageScanProfiles.h"
#include "dialogs/scan/progress/CVQDlgScanProgress.h"
#include "dialogs/scan/scan/CVQDlgScan.h"
#include "dialogs/scan/update/CVQDlgUpdateFile.h"
#include "dialogs/scan/update/CVQDlgUpdateFolder.h"
#include "services/commands/scan/EntryFolders.h"
#include "services/settings/VQAppSettingsFile.h"

#include <QTimer>

namespace QBUI {

namespace {

// The open catalogue's profiles, through the catalogue model.
HRESULT LoadOpenCatalogProfiles(std::shared_ptr<VQScan::CProfilesManager>& profiles)
{
    const std::shared_ptr<CVQAppModelCatalogImpl> model = FindAppModel<CVQAppModelCatalogImpl>();
    if (!model)
        return E_UNEXPECTED;
    return model->GetScanProfiles(profiles);
}

int RunModal(QDialog& dialog)
{
    if (CVQApp* app = ::GetApp())
        return app->DoModal(dialog);
    return dialog.exec();
}

void RunScanProfileManager(QWidget* owner, const std::shared_ptr<VQScan::CProfile>& selected = {})
{
    CVQDlgManageScanProfiles dialog(LoadOpenCatalogProfiles, owner);
    if (CVQApp* app = ::GetApp())
        dialog.SetTheme(MakeEngineThemeGetter(app->GetUIEngine())); // asked when a grid is made
    if (selected)
        dialog.SetPreselectedProfile(selected);
    RunModal(dialog);
}

// What the scan and update dialogs take alike from the program: its settings, the open
// catalogue's profiles and their manager.
template <class Env>
void FillProgramDialogEnv(Env& env)
{
    if (CVQApp* app = ::GetApp())
        env.settings = app->GetAppSettings();
    if (!env.settings)
        env.settings = std::make_shared<CVQAppSettings>();
    env.saveSettings = [](const CVQAppSettings& settings) { return SaveAppSettings(settings); };
    env.loadProfiles = LoadOpenCatalogProfiles;
    env.manageProfiles = [](QWidget* parent, const std::shared_ptr<VQScan::CProfile>& selected) {
        RunScanProfileManager(parent, selected);
    };
}

// The scan dialog as the scan command runs it: modally through the application.
class CVQDlgScanAppImpl : public CVQDlgScan {
public:
    using CVQDlgScan::CVQDlgScan;
    int DoModal() override { return RunModal(*this) == QDialog::Accepted ? 1 : 0; }
};

// A link of the scan dialog's drive tip, followed once the dialog and the scan command have
// ended: the update-folder dialog for the medium's entry, or the entry in the catalogue list.
void FollowScannedEntry(CMainFrame* frame, const std::wstring& tag, const CVQISPtr& entry)
{
    if (!entry)
        return;
    QTimer::singleShot(0, frame, [frame, tag, entry] {
        CVQApp* app = ::GetApp();
        const SScanUIEnv env = MakeScanUIEnv(SCatalogUIEnv{frame, app ? app->GetUIEngine() : nullptr},
                                             frame->GetScanDialogs());
        if (tag == L"update") {
            CVQISCol items;
            items.Add(entry);
            RunUpdateUI(env, items, entry->GetModule(), false);
        } else if (tag == L"locate") {
            SISKey key;
            if (GetISRef(*entry, key) == 1)
                LocateIS(env, key);
        }
    });
}

// The scan dialog over the open catalogue, the current item and the program's settings.
CVQDlgScanPtr MakeScanDialog(CMainFrame* frame)
{
    QWidget* owner = frame;
    SScanDialogEnv env;
    FillProgramDialogEnv(env);
    env.runModal = RunModal;
    env.followEntry = [frame](const std::wstring& tag, const CVQISPtr& entry) { FollowScannedEntry(frame, tag, entry); };
    const auto catalogModel = FindAppModel<CVQAppModelCatalogImpl>();
    VQVerifyNotNull(catalogModel.get());
    const std::shared_ptr<CVQCatalog> catalog = catalogModel->GetCatalog();
    VQVerifyNotNull(catalog.get());
    env.items = catalog->GetISModule();
    if (const auto viewModel = FindAppModel<CVQAppModelISViewImpl>()) {
        CVQISPtr current;
        if (SUCCEEDED(viewModel->LoadCurrentIS(current)))
            env.current = current;
    }
    return std::make_shared<CVQDlgScanAppImpl>(std::move(env), owner);
}

// An update dialog as the update command runs it: modally through the application.
template <class Dialog>
class CVQDlgUpdateAppImpl : public Dialog {
public:
    using Dialog::Dialog;
    int DoModal() override { return RunModal(*this) == QDialog::Accepted ? 1 : 0; }
};

// An update dialog over the program's settings and the open catalogue's profiles.
template <class Dialog>
CVQDlgUpdatePtr MakeUpdateDialog(QWidget* owner, const CVQISCol& items, const CVQCatModuleISPtr& module)
{
    SUpdateDialogEnv env;
    FillProgramDialogEnv(env);
    // The folders to update are marked in the same folder picker as the scan dialog's.
    env.pickFolders = [](QWidget* parent, const std::wstring& root, std::vector<std::wstring>& folders) {
        CVQDlgSelectFSFolders picker(root, parent);
        picker.SetFolders(folders);
        if (RunModal(picker) != QDialog::Accepted)
            return false;
        folders = picker.GetFolders();
        return true;
    };
    // The folders the open catalogue keeps for its disc entries.
    env.entryFolders = [](std::uint64_t entryId, std::vector<std::wstring>& folders) {
        const std::shared_ptr<CVQAppModelCatalogImpl> model = FindAppModel<CVQAppModelCatalogImpl>();
        const std::shared_ptr<CVQCatalog> catalog = model ? model->GetCatalog() : nullptr;
        return catalog ? ReadEntryFolders(*catalog, entryId, folders) : E_UNEXPECTED;
    };
    return std::make_shared<CVQDlgUpdateAppImpl<Dialog>>(std::move(env), items, module, owner);
}

} // namespace

// The scan dialogs bring no view kind.
void RegisterScanDialogViewFactories() {}

// The scan-profile manager (166), the scan dialog (161), the update dialogs (169) and the scan progress.
void FillScanDialogSeams(CMainFrame& frame)
{
    SScanDialogSeams dialogs = frame.GetScanDialogs();
    // The progress window owns the questions of its scan while it is shown.
    CScanProgressDisplayDlgImpl::SOwnerStack owners;
    owners.push = [](QWidget* window) {
        if (CVQApp* app = ::GetApp(); app && app->GetUIEngine())
            app->GetUIEngine()->PushOwnerWindow(window);
    };
    owners.pop = [] {
        if (CVQApp* app = ::GetApp(); app && app->GetUIEngine())
            app->GetUIEngine()->PopOwnerWindow();
    };
    dialogs.progress = std::make_shared<CScanProgressDisplayDlgImpl>(RunModal, std::move(owners));
    QWidget* owner = &frame;
    dialogs.scanDialog = [&frame] { return MakeScanDialog(&frame); };
    dialogs.updateFileDialog = [owner](const CVQISCol& items, const CVQCatModuleISPtr& module) {
        return MakeUpdateDialog<CVQDlgUpdateFile>(owner, items, module);
    };
    dialogs.updateFolderDialog = [owner](const CVQISCol& items, const CVQCatModuleISPtr& module) {
        return MakeUpdateDialog<CVQDlgUpdateFolder>(owner, items, module);
    };
    frame.SetScanDialogs(std::move(dialogs));

    CCmdCtrlCatalog& catalog = frame.GetCatalogController();
    SCatalogDialogSeams seams = catalog.GetDialogSeams();
    seams.scanProfiles = [](QWidget* owner) { RunScanProfileManager(owner); };
    catalog.SetDialogSeams(std::move(seams));
}

} // namespace QBUI
