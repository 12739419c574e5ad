/*
 * Builds the engine command of an update from the dialog and, when the update is done, turns its
 * result into messages for the models. The dialog is handed over at construction, so
 * CreateEngineCommand and OnScanDone read the same object. A derived class supplies the dialog and
 * the meaning of the update mode; the rest of the path is shared. OnScanDone first queues the
 * messages, then stores the entry's folders and reports to the user last.
 */
#include "app/shell/scan/CVQUICmdUpdateBase.h"

#include "app/core/VQISRefHelpers.h"
#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/queue/CVQEngEventsProc.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "core/errors/VQError.h"
#include "services/commands/scan/CVQCommandUpdateImpl.h"
#include "services/commands/scan/EntryFolders.h"
#include "core/log/CRKLog.h"

namespace QBUI {

namespace {

// The keys of the ids; an id that cannot become a key is an internal error.
SISKeyArray KeysOf(const std::vector<std::uint64_t>& ids)
{
    SISKeyArray keys;
    // The ids are copied into a vector of ULONGLONG because the helper takes that element type,
    // which need not be the same type as std::uint64_t.
    VQVerify(GetISRefArray(std::vector<ULONGLONG>(ids.begin(), ids.end()), keys));
    return keys;
}

} // namespace

CVQUICmdUpdateBase::CVQUICmdUpdateBase(SScanUIEnv env, CVQDlgUpdatePtr dialog)
    : CVQUICmdScanBase(std::move(env)), m_dialog(std::move(dialog))
{
}

CVQDlgUpdatePtr CVQUICmdUpdateBase::MakeUpdateDialog(const CDialogFactory& factory, const CVQISCol& items,
                                                     const CVQCatModuleISPtr& module)
{
    // Calling an empty std::function would throw std::bad_function_call, so the factory is tested
    // first to get the internal error instead.
    VQVerify(static_cast<bool>(factory));
    CVQDlgUpdatePtr dialog = factory(items, module);
    VQVerifyNotNull(dialog.get());
    return dialog;
}

std::shared_ptr<CVQCommandI> CVQUICmdUpdateBase::CreateEngineCommand(const std::shared_ptr<VQScan::CProfile>& profile)
{
    SUpdateCommandParams params;
    FillCommonParams(params, *m_dialog, profile);
    // The engine gets the path and the item id. The parentId of an entry is left out here and used
    // in OnScanDone.
    for (const SUpdateDlgEntry& entry : m_dialog->GetEntries())
        params.entries.push_back({entry.path, entry.itemId});
    params.paths = m_dialog->GetUpdatePaths();
    params.excludedModules = m_dialog->GetExcludedModules();
    params.keptAttributes = m_dialog->GetKeptAttributes();
    // The same mode means different options in the derived classes: mode 1 gives 7 for files but 3
    // for folders.
    params.options = GetUpdateOptions(m_dialog->GetUpdateMode());
    params.parentId = m_dialog->GetParentISID();
    return std::make_shared<CVQCommandUpdateImpl>(GetCatalog(), std::move(params), MakeCommandSeams());
}

void CVQUICmdUpdateBase::OnScanDone(CVQDlgScanBaseI&, CVQCommandI& command)
{
    auto* update = dynamic_cast<CVQCommandUpdateImpl*>(&command);
    VQVerifyNotNull(update);
    VQVerifyNotNull(m_env.ui.engine.get());
    const std::shared_ptr<VQAppCore::CVQEngEventsProc> events = m_env.ui.engine->GetEngineEventsProc();
    VQVerifyNotNull(events.get());

    // Queued: the models hear of the update together with the engine's own events.
    if (!update->GetDeleted().empty())
        events->Enqueue(std::make_shared<CVQMVCMsgISDeletedImpl>(KeysOf(update->GetDeleted())), false);
    // The messages are queued in the order deleted, added, changed, and an empty list queues none.
    if (!update->GetAdded().empty())
        events->Enqueue(std::make_shared<CVQMVCMsgISAddedImpl>(KeysOf(update->GetAdded())), false);

    // A path new in the catalogue changed the item it went under.
    std::vector<std::uint64_t> changedIds;
    for (const SUpdateDlgEntry& entry : m_dialog->GetEntries()) {
        // An entry with itemId 0 and parentId 12 reports item 12 as changed; one with itemId 7 and
        // parentId 12 adds nothing here. A parentId of 0 names no item, so it is passed over.
        if (entry.itemId == 0 && entry.parentId != 0)
            changedIds.push_back(entry.parentId);
    }
    // Ids are appended as they come, without removing duplicates: two new paths under item 12 give
    // two records for it.
    changedIds.insert(changedIds.end(), update->GetChanged().begin(), update->GetChanged().end());
    SISChangeRecords records;
    for (std::uint64_t id : changedIds) {
        SISChangeRecord record;
        VQVerify(MakeISKey(id, record.key));
        record.value1 = kChangeValue;
        record.value2 = kChangeKind;
        records.push_back(record);
    }
    if (!records.empty())
        events->Enqueue(std::make_shared<CVQMVCMsgISChangedImpl>(std::move(records)), false);

    // The entry updated as a whole or by its folders keeps them for its next update.
    std::vector<std::wstring> folders;
    // True with an empty list is still written, since it stands for the whole medium; only false
    // leaves the stored folders as they are.
    if (m_dialog->GetEntryFolders(folders)) {
        // A failed write is only logged: the update is done and its messages are queued by now, so
        // the user is still told the outcome.
        const HRESULT hr = WriteEntryFolders(*GetCatalog(), m_dialog->GetParentISID(), folders);
        if (FAILED(hr))
            CRKLog::Instance().LogPair(RKLOG_LEVEL_WARNING, L"The updated folders of the entry were not kept",
                                       GetHResultLogText(hr));
    }

    // The user is told what the update changed.
    if (m_env.tellUpdate)
        m_env.tellUpdate(update->DescribeAccount());
}

} // namespace QBUI
