/*
 * Turns the update's parameters into a run request and, after a successful run, boils the
 * scanner's id lists down to an account of the changes. The lists are shared with the run through
 * pointers: MakeRunRequest empties them and hands them over, the run fills them, and
 * OnSessionEnding reads them while the session can still take entries. DescribeAccount words the
 * result afterwards and depends on nothing but m_account.
 */
#include "services/commands/scan/CVQCommandUpdateImpl.h"

#include "services/commands/scan/UpdateCleanerExclusions.h"

#include "scan/scanner/ScanPathRoots.h"

#include "catalog/module/CatalogGuids.h"
#include "catalog/sessions/CSession.h"
#include "scan/tasks/CScanTaskUpdBaseImpl.h"

#include "model/collections/ISDriverLookups.h"
#include "model/item/VQISAttrNames.h"

#include "core/log/CRKLog.h"
#include "core/resources/VQResources.h"

#include <algorithm>
#include <unordered_set>

// The base class is initialised first and copies the common settings from params, so moving params
// into m_update afterwards is in order. The base's own m_params stays default-constructed.
CVQCommandUpdateImpl::CVQCommandUpdateImpl(CVQCatalogPtr catalog, SUpdateCommandParams params, SScanCommandSeams seams)
    : CVQCommandScanImpl(std::move(catalog), params, std::move(seams)), m_update(std::move(params))
{
}

CVQCommandUpdateImpl::CVQCommandUpdateImpl(CVQCatalogPtr catalog, SUpdateCommandParams params,
                                           const CVQAppSettings& settings, SScanCommandSeams seams)
    : CVQCommandUpdateImpl(std::move(catalog), std::move(params), std::move(seams))
{
    // The delegated constructor has already filled m_update, so the parsed lists take the place of
    // those that came with the parameters.
    ParseUpdateCleanerExclusions(settings.m_strUpdateCleanerExclusions, m_update.keptAttributes,
                                 m_update.excludedModules);
}

SScanRunRequest CVQCommandUpdateImpl::MakeRunRequest(const std::shared_ptr<VQScan::CISScanner>& scanner,
                                                     const CVQUICntxPtr& uiContext,
                                                     const std::shared_ptr<CVQCmdCallbackI>& callback,
                                                     const std::shared_ptr<VQScan::CActiveProfile>& configurator,
                                                     const std::vector<CVQCatModuleClearDataPtr>& clearDataModules)
{
    SScanRunRequest request;
    request.update = true;
    request.entries = m_update.entries;
    request.options = m_update.options;
    request.paths = m_update.paths;
    request.keptAttributes = m_update.keptAttributes;
    request.parentId = m_update.parentId;
    // The vectors are emptied in place rather than replaced, so the request, this command and its
    // getters all keep looking at the same lists. A repeated run starts from empty ones.
    m_deleted->clear();
    m_added->clear();
    m_changed->clear();
    request.deleted = m_deleted;
    request.added = m_added;
    request.changed = m_changed;
    m_kept->clear();
    request.kept = m_kept;
    m_removedFrom->clear();
    request.removedFrom = m_removedFrom;
    // Reset before the run, so that a cancelled or failed run does not leave the account of an
    // earlier one standing.
    m_account = SUpdateAccount();
    const auto& kept = m_update.keptAttributes;
    // Categories are an item attribute and notes belong to a catalogue module, so the two flags
    // come from different lists: this one from the kept attributes, keepNotes from the excluded
    // modules.
    request.keepCategories = std::find(kept.begin(), kept.end(), std::wstring(kISAttrCategories)) != kept.end();
    FillCommonRequest(request, scanner, uiContext, callback, configurator);
    const auto& excluded = m_update.excludedModules;
    request.keepNotes = std::find(excluded.begin(), excluded.end(), GUID_CM_ISNotes) != excluded.end();
    // An excluded module is not handed to the run, so its data about the items is not reset. The
    // others keep their load order.
    for (const CVQCatModuleClearDataPtr& module : clearDataModules) {
        if (std::find(excluded.begin(), excluded.end(), module->GetModuleGUID()) == excluded.end())
            request.clearDataModules.push_back(module);
    }
    return request;
}

// Needed because the base version reads m_params, which this command leaves at its default.
std::wstring CVQCommandUpdateImpl::GetRootPath()
{
    if (m_update.paths.empty())
        return std::wstring();
    return VQScan::GetScanPathRoot(m_update.paths.front());
}

// Reached only after a successful run. Errors are caught here, since one that escaped to Execute
// would roll back the finished update.
void CVQCommandUpdateImpl::OnSessionEnding(CVQISMediaReaderCallbackI& session, std::uint32_t filesScanned)
{
    try {
        m_account = SUpdateAccount();
        m_account.everything = (m_update.options & VQScan::kUpdateForceChanged) != 0;
        const CVQCatModuleISPtr module = m_catalog->GetISModule();
        VQVerifyNotNull(module);
        // Only the top of what was added: the rest came with it.
        const std::unordered_set<std::uint64_t> added(m_added->begin(), m_added->end());
        // An item is listed unless its parent was added too. With 10, 11 and 12 added, where 11
        // lies in 10 and 12 in 11, only 10 is listed. An item whose parent cannot be determined is
        // listed as well, so it is not lost from the account.
        for (std::uint64_t id : *m_added) {
            ULONGLONG parent = 0;
            if (FAILED(module->GetISParentID(id, parent)) || !added.count(parent))
                m_account.added.push_back(id);
        }
        m_account.removed = *m_deleted;
        m_account.kept = *m_kept;
        m_account.read = filesScanned;
        // Folders are always looked into, so they are "changed" whenever anything below was;
        // what was read again because it changed are the other items. Everything read again
        // is no news item by item.
        if (!m_account.everything) {
            for (std::uint64_t id : *m_changed) {
                CVQISPtr item;
                // An id that is also among the added ones counts as added only, and an item that
                // can no longer be fetched is passed over.
                if (added.count(id) || FAILED(module->GetIS(id, item)) || !item ||
                    IsContainerAtLevel(item, kISPDLevelStorage))
                    continue;
                m_account.changed.push_back(id);
            }
        }

        std::vector<VQReadISMedia::SSessionEntry> entries;
        for (std::uint64_t id : m_account.added)
            entries.push_back({id, nullptr, VQReadISMedia::kResultUpdateAdded, 0});
        for (std::uint64_t id : m_account.changed)
            entries.push_back({id, nullptr, VQReadISMedia::kResultUpdateChanged, 0});
        // The two lists run in parallel: place i of m_removedFrom holds the item that removed item
        // i was taken from, and that id is the one recorded. The double bound stops at the shorter
        // list, so three removed ids with two parents give two entries.
        for (std::size_t i = 0; i < m_account.removed.size() && i < m_removedFrom->size(); ++i)
            entries.push_back({(*m_removedFrom)[i], nullptr, VQReadISMedia::kResultUpdateRemovedBelow, 0});
        for (std::uint64_t id : m_account.kept)
            entries.push_back({id, nullptr, VQReadISMedia::kResultUpdateKept, 0});
        const HRESULT hr = session.AddEntries(entries);
        if (FAILED(hr))
            CRKLog::Instance().LogPair(RKLOG_LEVEL_WARNING, L"The changes of the update were not recorded",
                                       GetHResultLogText(hr));
    } catch (const CVQError& error) {
        // The update is done; only its account is missing.
        CRKLog::Instance().LogVQError(L"CVQCommandUpdateImpl::OnSessionEnding", error);
    }
}

// Kinds with a count of zero get no line: two added, none removed and one changed give the opening
// text, the line for added and the line for changed.
std::wstring CVQCommandUpdateImpl::DescribeAccount() const
{
    const auto count = [](std::size_t n) { return std::to_wstring(n); };
    std::wstring text = LoadResStringOrThrow(kDoneTextId);
    const auto line = [&](UINT id, std::size_t n) {
        if (n)
            text += L"\n" + FormatStringID(id, count(n));
    };
    line(kAddedTextId, m_account.added.size());
    line(kRemovedTextId, m_account.removed.size());
    // When everything was read again, the changed list was never filled, so the number of files
    // scanned is given instead, even if it is zero.
    if (m_account.everything)
        text += L"\n" + FormatStringID(kEverythingTextId, std::to_wstring(m_account.read));
    else
        line(kChangedTextId, m_account.changed.size());
    line(kKeptTextId, m_account.kept.size());
    if (!m_account.everything && m_account.added.empty() && m_account.removed.empty() && m_account.changed.empty() &&
        m_account.kept.empty())
        text += L"\n" + LoadResStringOrThrow(kNothingTextId);
    return text;
}
