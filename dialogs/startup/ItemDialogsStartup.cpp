/*
 * Gives the main window the callbacks through which its commands open item dialogs. Each callback
 * builds its dialog, or a runner for the report, looks up the models at the moment it is called,
 * and runs the dialog through one shared modal routine. What the user entered reaches the caller
 * only after acceptance, so a cancelled dialog leaves the caller's data as it was.
 */
#include "dialogs/startup/ItemDialogsStartup.h"

#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/application/CVQApp.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/frame/CMainFrame.h"
#include "app/shell/items/CCmdCtrlIS.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "dialogs/bookmarks/CVQDlgSelectISBkmFolder.h"
#include "dialogs/move/CVQDlgMoveIS.h"
#include "dialogs/report/CVQDlgGenerateReport.h"
#include "dialogs/weblinks/CVQDlgWLinkEdit.h"

namespace QBUI {

namespace {

// Falls back to the dialog's own exec when there is no application object, so the callbacks work
// without one.
int RunItemDialog(QDialog& dialog)
{
    const CVQApp* app = GetApp();
    return app ? app->DoModal(dialog) : dialog.exec();
}

// The groups field keeps its default when there is no application or no engine yet.
SReportDialogEnv AppReportDialogEnv()
{
    SReportDialogEnv env;
    env.viewModel = FindAppModel<CVQAppModelISViewImpl>();
    if (const CVQApp* app = GetApp()) {
        if (const std::shared_ptr<CVQUIEngine> engine = app->GetUIEngine())
            env.groups = engine->GetISGroupsManager();
    }
    env.runModal = RunItemDialog;
    return env;
}

} // namespace

void FillItemDialogSeams(CMainFrame& frame)
{
    frame.GetCommonCommandEnv().reportDialog = [](const CVQCatalogPtr& catalog) -> CVQDlgGenerateReportPtr {
        return std::make_shared<CVQDlgGenerateReportRunner>(catalog, AppReportDialogEnv());
    };

    SEditCommandSeams& edit = frame.GetEditSeams();
    // A null result means the user did not accept. The target is read while the dialog still
    // exists on the stack.
    edit.chooseMoveTarget = [](QWidget* owner, const std::shared_ptr<CVQCatalog>& catalog,
                               const CVQISColExPtr& items) -> CVQISPtr {
        CVQDlgMoveIS dialog(catalog, items, FindAppModel<CVQAppModelISViewImpl>(), owner);
        if (RunItemDialog(dialog) != QDialog::Accepted)
            return nullptr;
        return dialog.GetTarget();
    };
    edit.editWebLink = [](QWidget* owner, SWebLinkInput& input) {
        CVQDlgWLinkEdit dialog(owner);
        if (RunItemDialog(dialog) != QDialog::Accepted)
            return false;
        input.address = dialog.GetURL();
        input.name = dialog.GetName();
        input.description = dialog.GetDescription();
        return true;
    };

    // Works on a copy that is then set back whole, so the fields this function does not fill
    // survive.
    SItemDialogSeams items = frame.GetItemController().GetDialogSeams();
    // The callback keeps a reference to the frame, so it must not run once the frame is gone.
    items.pickBkmFolder = [&frame](UINT titleId, ULONGLONG& folderId, bool& openFolder) {
        const auto catalogModel = FindAppModel<CVQAppModelCatalogImpl>();
        VQVerifyNotNull(catalogModel.get());
        CVQDlgSelectISBkmFolder dialog(catalogModel->GetCatalog(), &frame);
        dialog.SetCaption(LoadResStringOrThrow(titleId));
        dialog.SetRunModal([](QDialog& prompt) { return RunItemDialog(prompt); });
        dialog.SetViewModel(FindAppModel<CVQAppModelISViewImpl>());
        if (RunItemDialog(dialog) != QDialog::Accepted)
            return false;
        const CVQISPtr folder = dialog.GetChosenFolder();
        VQVerifyNotNull(folder.get());
        // Both outputs are written only here, after acceptance and the null check.
        folderId = folder->GetID();
        openFolder = dialog.GetOpenFolder();
        return true;
    };
    frame.GetItemController().SetDialogSeams(std::move(items));
}

} // namespace QBUI
