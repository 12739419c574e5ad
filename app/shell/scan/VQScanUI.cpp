/*
 * Assembles the environment of the scan and update commands, hands the commands to the item
 * commands as callbacks and brings a given item into view in the catalogue list. MakeItemScanSeams
 * asks CanRunScanUI and CanRunUpdateUI once, when it builds the callbacks. Each callback holds its
 * own copy of the environment, so a dialog factory set later in the caller's environment does not
 * reach it; the seams must then be made again.
 */
#include "app/shell/scan/VQScanUI.h"

#include "app/commands/ISCommandConditions.h"
#include "app/shell/catalog/CCatalogRepairOfferShellImpl.h"
#include "app/shell/items/CCmdCtrlIS.h"
#include "app/shell/scan/CScanDrivePreparerShellImpl.h"
#include "app/shell/scan/CScanSoundPlayerQtImpl.h"
#include "app/shell/scan/CVQUICmdScanImpl.h"
#include "app/shell/scan/CVQUICmdUpdateFileImpl.h"
#include "app/shell/scan/CVQUICmdUpdateFolderImpl.h"

#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/models/VQISLoadHelpers.h"
#include "core/drives/VQDriveHelpers.h"
#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "model/access/CAccessorFactory.h"
#include "model/item/ISParentChain.h"
#include "uifw/widgets/password/CRKGetPasswordDlgImpl.h"
#include "uifw/widgets/taskbox/VQTaskMessageBox.h"
#include "core/uicontext/CVQUICntxFactoryHolder.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"

namespace QBUI {

SScanUIEnv MakeScanUIEnv(const SCatalogUIEnv& ui, SScanDialogSeams dialogs)
{
    SScanUIEnv env;
    env.ui = ui;
    env.dialogs = std::move(dialogs);
    env.drivePreparer = std::make_shared<CScanDrivePreparerShellImpl>();
    env.repairOffer = std::make_shared<CCatalogRepairOfferShellImpl>(ui);
    env.eject = [](const std::wstring& path) { return EjectMedia(path); };
    env.sound = std::make_shared<CScanSoundPlayerQtImpl>();
    env.clearPasswords = [] {
        // The prompt is looked up at each call, not kept. The cast gives null when the current
        // prompt is of another type, and then nothing is cleared.
        const auto prompt =
            std::dynamic_pointer_cast<CRKGetPasswordDlgImpl>(VQAcc::CAccessorFactory::Instance().GetPasswordPrompt());
        if (prompt)
            prompt->ClearPasswords();
    };
    // The owner window is fetched once, when the environment is made, and kept in the lambda.
    env.tellUpdate = [owner = ui.Window()](const std::wstring& account) {
        // The first line becomes the heading and the rest the body: three lines give one line of
        // heading and two of body. Without a line break find returns npos, so substr takes the
        // whole text as heading and the body stays empty.
        const std::size_t heading = account.find(L'\n');
        ShowTaskMessageBox(owner, account.substr(0, heading),
                           heading == std::wstring::npos ? std::wstring() : account.substr(heading + 1),
                           GetUICntxFactoryHolder().GetAppTitle(), TASKBOX_OK, QBUI::kIconAsterisk);
    };
    return env;
}

bool CanRunScanUI(const SScanUIEnv& env)
{
    return env.dialogs.scanDialog && env.dialogs.progress;
}

bool CanRunUpdateUI(const SScanUIEnv& env)
{
    // Files and folders share one update callback, so both factories must be there before it is
    // offered.
    return env.dialogs.updateFileDialog && env.dialogs.updateFolderDialog && env.dialogs.progress;
}

void RunUpdateUI(const SScanUIEnv& env, const CVQISCol& items, const CVQCatModuleISPtr& module, bool isFile)
{
    try {
        // The constructor already makes the dialog, so a missing factory or dialog throws before
        // Run is reached.
        if (isFile)
            CVQUICmdUpdateFileImpl(env, items, module).Run();
        else
            CVQUICmdUpdateFolderImpl(env, items, module).Run();
    } catch (const CVQError& error) {
        // The dialog could not be made; the loop reports its own failures.
        CRKLog::Instance().LogVQError(L"RunUpdateUI", error);
    }
}

SItemScanSeams MakeItemScanSeams(const SScanUIEnv& env)
{
    SItemScanSeams seams;
    // env is captured by value because the callback runs later, when the caller's reference may no
    // longer be valid.
    if (CanRunScanUI(env))
        seams.scan = [env] { CVQUICmdScanImpl(env).Run(); };
    if (CanRunUpdateUI(env)) {
        seams.canUpdate = &::CanUpdateSelection;
        seams.update = [env](const CVQISCol& items, const CVQCatModuleISPtr& module, bool isFile) {
            RunUpdateUI(env, items, module, isFile);
        };
    }
    return seams;
}

void LocateIS(const SScanUIEnv& env, const SISKey& key)
{
    try {
        CVQISPtr item;
        ThrowIfFailed(LoadISByRef(key, item));
        // A null parent ends the call at the next check, before the view has been changed.
        const CVQISPtr parent = GetISParent(item);
        VQVerifyNotNull(parent.get());
        const auto viewModel = FindAppModel<CVQAppModelISViewImpl>();
        VQVerifyNotNull(viewModel.get());
        // The selection works on the active catalogue list, so the parent is made current and the
        // list shown before the key is selected.
        viewModel->SetCurrentIS(parent, 1, 0);
        ShowCatalogList(env.ui);
        // A missing callback and a refused selection end alike, in the log; the parent stays
        // current and the list stays shown.
        VQVerify(env.dialogs.selectInCatalogList && env.dialogs.selectInCatalogList(key));
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(L"LocateIS", error);
    }
}

} // namespace QBUI
