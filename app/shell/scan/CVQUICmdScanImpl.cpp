/*
 * Turns the choices of a confirmed scan dialog into an engine command and, once the scan is done,
 * publishes the result to the item-view model. The steps depend on each other: PrepareDialog must
 * run before CreateEngineCommand, which reads m_dialog, and CreateEngineCommand leaves the
 * target's id in m_parentId, from which OnScanDone loads the parent again.
 */
#include "app/shell/scan/CVQUICmdScanImpl.h"

#include "app/core/VQISRefHelpers.h"
#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/models/VQISLoadHelpers.h"
#include "catalog/catalog/CVQCatalog.h"
#include "core/errors/VQError.h"
#include "services/commands/scan/CVQCommandScanImpl.h"

namespace QBUI {

CVQUICmdScanImpl::CVQUICmdScanImpl(SScanUIEnv env) : CVQUICmdScanBase(std::move(env)) {}

void CVQUICmdScanImpl::PrepareDialog()
{
    // Every pass starts from a new dialog: what it keeps comes back through the settings.
    VQVerify(static_cast<bool>(m_env.dialogs.scanDialog));
    m_dialog = m_env.dialogs.scanDialog();
    VQVerifyNotNull(m_dialog.get());
}

std::shared_ptr<CVQCommandI> CVQUICmdScanImpl::CreateEngineCommand(const std::shared_ptr<VQScan::CProfile>& profile)
{
    SScanCommandParams params;
    FillCommonParams(params, *m_dialog, profile);
    const CVQISPtr target = m_dialog->GetTargetIS();
    VQVerifyNotNull(target.get());
    params.parentId = target->GetID();
    params.paths = m_dialog->GetScanPaths();
    params.entryName = m_dialog->GetEntryName();
    // True only for restriction 2; every other choice of the dialog gives false.
    params.foldersUnderDiscEntry = m_dialog->GetRestriction() == CVQDlgScanI::kRestrictSelectedFolders;
    // Kept in the member because params is moved into the command on the next line, while
    // OnScanDone still needs the id.
    m_parentId = params.parentId;
    return std::make_shared<CVQCommandScanImpl>(GetCatalog(), std::move(params), MakeCommandSeams());
}

void CVQUICmdScanImpl::OnScanDone(CVQDlgScanBaseI&, CVQCommandI& command)
{
    // The command arrives as the general interface. The cast gives null for any type other than
    // the one CreateEngineCommand makes, and the check below stops there.
    auto* scan = dynamic_cast<CVQCommandScanImpl*>(&command);
    VQVerifyNotNull(scan);
    const auto viewModel = FindAppModel<CVQAppModelISViewImpl>();
    VQVerifyNotNull(viewModel.get());

    // Told directly: the engine events of the scan wait in the queue until it resumes.
    CVQISPtr entry;
    ThrowIfFailed(GetCatalog()->GetISModule()->GetIS(scan->GetResultISID(), entry));
    VQVerifyNotNull(entry.get());
    CVQMVCMsgISAddedImpl added(*entry);
    viewModel->Notify(0, &added);

    // Only the id was kept from the time of the dialog, so the parent is loaded here by its key,
    // after the scan.
    SISKey parentKey;
    VQVerify(MakeISKey(m_parentId, parentKey));
    CVQISPtr parent;
    ThrowIfFailed(LoadISByRef(parentKey, parent));
    VQVerifyNotNull(parent.get());
    CVQMVCMsgISChangedImpl changed(*parent, kParentChangeValue, 0);
    viewModel->Notify(0, &changed);

    ShowCatalogList(m_env.ui);
    viewModel->SetCurrentIS(entry, 1, 1);
}

} // namespace QBUI
