/*
 * Adds media and folders to the catalog and updates what is already there, by running scan tasks
 * from a queue inside one catalog transaction. ScanIS builds a new entry, attaches it to its
 * parent last and then commits; UpdateIS walks its entries, each either an existing item to
 * refresh or a new path to add, and commits them together. Both resolve the medium's root and let
 * the scan services preprocess it before tasks run. All tasks go through _RunTasks, where a cancel
 * becomes E_ABORT, which leads to a rollback in either path.
 */
#include "scan/scanner/CISScanner.h"

#include "scan/access/ScanElementAccess.h"
#include "scan/errors/ScanErrors.h"
#include "scan/origins/ScanRoots.h"
#include "scan/profiles/CActiveProfile.h"
#include "scan/queue/ScanQueueHelpers.h"
#include "scan/base/CScanStat.h"
#include "scan/drivers/archives/CArchiveListAhead.h"
#include "scan/sandbox/CExtractorReadAhead.h"
#include "scan/scanner/ScanPathRoots.h"
#include "scan/tasks/CScanTaskAddDiscEntryImpl.h"
#include "scan/tasks/CScanTaskAddIntFolderImpl.h"
#include "scan/tasks/CScanTaskAddUpdateOpImpl.h"
#include "scan/tasks/CScanTaskUpdBaseImpl.h"
#include "scan/tasks/CUpdateVanished.h"
#include "scan/tasks/ScanTaskLog.h"

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/catalog/CVQCatalogTransactionContext.h"

#include "model/access/ISPhysicalPath.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "model/helpers/ISTreeHelpers.h"
#include "model/origins/ISInfoOrigin.h"

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "core/text/VQPathText.h"

namespace VQScan {
namespace {

// The callers here use the result without a test of their own, so both checks have to stay.
CVQCatModuleISPtr ItemModuleOf(const SScanParams& params)
{
    VQVerifyNotNull(params.catalog);
    CVQCatModuleISPtr module = params.catalog->GetISModule();
    VQVerifyNotNull(module);
    return module;
}

// The root of the stored paths of the item's medium (its origin's root); empty when the
// item has no origin.
std::wstring StoredRootOf(const CVQISPtr& item)
{
    CVQInfOriginPtr origin;
    if (!item || !GetISInfoOrigin(item, origin) || !origin)
        return std::wstring();
    // Callers compare this text directly with the root of a path, so the separator has to be set
    // the same way each time. An empty root stays empty, which they read as no stored root,
    // instead of becoming a bare separator.
    std::wstring root = origin->GetRootPath();
    if (!root.empty())
        PathSetTrailingSeparator(root, 0, 0);
    return root;
}

// An update step's error ends the update in its own words: logged under the step (in the
// scan log too when the scan logs), and stored as the last error under the code answered
// (code, else the error's own failing code), so that whoever runs the update shows them.
HRESULT FailUpdateStep(const wchar_t* operation, const CVQError& error, const SScanParams& params,
                       HRESULT code = S_OK)
{
    CRKLog::Instance().LogVQError(operation, error);
    if (CRKLog* log = params.LogIfOn())
        log->LogVQError(operation, error);
    // The code passed in wins if it is a failure. With the default S_OK, an error thrown with
    // E_ABORT answers E_ABORT, and one whose own code is no failure answers E_FAIL, so the result
    // of this step is a failure either way.
    if (!FAILED(code))
        code = FAILED(error.GetCode()) ? error.GetCode() : E_FAIL;
    return CVQErrorGlobal::Store(CVQError(code, WithoutLineEnd(error.GetDescription())));
}

} // namespace

std::wstring CISScanner::GetPathRoot(const std::wstring& path)
{
    return GetScanPathRoot(path);
}

// The new entry is built apart from the tree and attached to the parent only after its scan has
// succeeded. A cancel or failure at any task removes the entry and rolls the transaction back.
// newEntryId is written only after the commit, so on failure it keeps the caller's value.
HRESULT CISScanner::ScanIS(const std::vector<std::wstring>& paths, bool entryOnly, std::uint64_t parentId,
                           const SScanParams& params, std::uint64_t& newEntryId)
{
    static constexpr const wchar_t* kOperation = L"VQScan::CISScanner::ScanIS";
    CScanStepLog step(params, kOperation, true);
    std::shared_ptr<CVQCatalogTransactionContext> transaction;
    CVQISPtr entry;
    HRESULT hr = E_FAIL;
    // Whatever made it into the item module goes before the database work is undone, so
    // the module does not keep items the rollback takes away.
    const auto undo = [&] {
        // Both pointers may still be null: entry when the scan failed before its first task,
        // transaction when it could not be begun.
        if (entry)
            ItemModuleOf(params)->DeleteIS({entry->GetID()});
        if (transaction)
            transaction->Rollback();
    };
    try {
        const CVQCatModuleISPtr module = ItemModuleOf(params);
        ThrowIfFailed(params.catalog->BeginTransaction(L"CNTX_ScanIS", transaction));
        VQVerify(!paths.empty());
        // A medium's root in first place means the whole medium is scanned, and further paths in
        // the list are not looked at. With entryOnly, or a folder in first place, _AddFolders
        // takes the list instead.
        if (!entryOnly && IsScanPathRoot(paths.front()))
            hr = _AddDisc(GetPathRoot(paths.front()), params, entry);
        else
            hr = _AddFolders(paths, entryOnly, params, entry);
        step.Note(L"scanning finished");
        if (SUCCEEDED(hr)) {
            CVQISPtr parent;
            // A parent that cannot be fetched throws here, and the handler below undoes the
            // finished scan.
            ThrowIfFailed(module->GetIS(parentId, parent));
            step.Note(L"adding child item to catalog");
            hr = module->AttachIS(parent, entry);
            if (SUCCEEDED(hr))
                hr = transaction->Commit();
            step.Note(L"child added");
            // The id is handed out only once the commit has succeeded; an attached entry whose
            // commit fails still goes through undo.
            if (SUCCEEDED(hr))
                newEntryId = entry->GetID();
        }
        if (FAILED(hr))
            undo();
    } catch (const CVQError& error) {
        hr = step.Fail(error);
        // An error while undoing is logged and goes no further, so the caller gets the failure
        // that started it in hr.
        try {
            undo();
        } catch (const CVQError& undoError) {
            CRKLog::Instance().LogVQError(kOperation, undoError);
        }
    }
    return step.Exit(hr);
}

HRESULT CISScanner::_AddDisc(const std::wstring& root, const SScanParams& params, CVQISPtr& entry)
{
    SScanRootInfo info;
    ThrowIfFailed(ResolveScanRoot(root, info));
    // Only a cancel stops the scan here. If a service answers E_FAIL, the services after it are
    // not preprocessed, but the scan itself goes on.
    if (_PreprocessServices(info, false, params) == E_ABORT)
        return E_ABORT;
    auto task = std::make_shared<CScanTaskAddBaseImpl>(0, info.relativePart, info.accessorCode);
    task->SetInfOrigin(info.origin);
    const HRESULT hr = _RunTask(task, std::wstring(), std::wstring(), params);
    // Even a failed task's item is the entry: the failure path deletes it.
    task->GetIS(entry);
    return hr;
}

// Makes the entry for the medium first, then scans each path below it. The root comes from the
// first path and the others are split against the same one, so all paths must lie on one medium.
HRESULT CISScanner::_AddFolders(const std::vector<std::wstring>& paths, bool entryOnly, const SScanParams& params,
                                CVQISPtr& entry)
{
    const std::wstring root = GetPathRoot(paths.front());
    SScanRootInfo info;
    ThrowIfFailed(ResolveScanRoot(root, info));
    if (_PreprocessServices(info, false, params) == E_ABORT)
        return E_ABORT;
    auto task = std::make_shared<CScanTaskAddDiscEntryImpl>(info.relativePart, info.accessorCode);
    task->SetInfOrigin(info.origin);
    HRESULT hr = _RunTask(task, std::wstring(), std::wstring(), params);
    // Fetched before the result is looked at, so that ScanIS can delete the item of a task that
    // failed.
    task->GetIS(entry);
    if (FAILED(hr) || entryOnly)
        return hr;
    for (const std::wstring& path : paths) {
        hr = _AddPathUnder(path, root, entry, params);
        // The first path that fails ends the list; ScanIS then undoes the paths already scanned
        // along with the entry.
        if (FAILED(hr))
            break;
    }
    return hr;
}

// Walks down from the entry, finding or making the folders above the target, and scans only the
// last component. For components a, b, c it gets a under the entry and b under a, then runs the
// scan task for c under b.
HRESULT CISScanner::_AddPathUnder(const std::wstring& path, const std::wstring& root, const CVQISPtr& entry,
                                  const SScanParams& params)
{
    const std::vector<std::wstring> components = SplitPathBelowRoot(path, root);
    CVQISPtr parent = entry;
    // Written as i + 1 < size because size - 1 would wrap around to a huge number when the path is
    // the root itself and there are no components. In that case the task runs directly on the
    // entry with an empty name.
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
        CVQISPtr folder;
        const HRESULT hr = _GetOrAddIntFolder(parent, components[i], std::wstring(), std::wstring(), params, folder);
        if (FAILED(hr))
            return hr;
        parent = folder;
    }
    const std::wstring last = components.empty() ? std::wstring() : components.back();
    return _RunTask(std::make_shared<CScanTaskAddBaseImpl>(parent->GetID(), last, std::wstring()), std::wstring(),
                    std::wstring(), params);
}

HRESULT CISScanner::_GetOrAddIntFolder(const CVQISPtr& parent, const std::wstring& name,
                                       const std::wstring& storedRoot, const std::wstring& substitutionRoot,
                                       const SScanParams& params, CVQISPtr& item)
{
    // An existing child is reused, so paths that share folders do not duplicate them: after a/b
    // has been added, a/c finds a and makes nothing new for it.
    if (FindISChildByName(parent, name, &item))
        return S_OK;
    auto task = std::make_shared<CScanTaskAddIntFolderImpl>(parent->GetID(), name);
    const HRESULT hr = _RunTask(task, storedRoot, substitutionRoot, params);
    if (SUCCEEDED(hr))
        ThrowIfFailed(task->GetIS(item));
    return hr;
}

// Runs one task, and whatever it queues, to the end on a queue of its own. storedRoot and
// substitutionRoot say where the catalog believes the medium to be and where it is now; empty
// strings mean that no paths are translated.
HRESULT CISScanner::_RunTask(const CScanTaskPtr& task, const std::wstring& storedRoot,
                             const std::wstring& substitutionRoot, const SScanParams& params)
{
    CScanTaskQueue queue;
    SetTaskIds(*task, queue, 0);
    // The element points at the queue in this function's own frame, so it must not be kept after
    // the return. That holds as _RunTasks works through the queue before this function ends.
    SScanQueueElement element{task, std::make_shared<CScanCntxHolder>(), &queue};
    // The path translation is added only when both roots are known and differ. The holder is
    // shared, so copies of the element see the same contexts.
    if (!storedRoot.empty() && !substitutionRoot.empty() && storedRoot != substitutionRoot)
        element.contexts->contexts.push_back(std::make_shared<CScanCntxEqualPathImpl>(storedRoot, substitutionRoot));
    VQVerify(queue.Push(element));
    return _RunTasks(queue, params);
}

HRESULT CISScanner::_RunTasks(CScanTaskQueue& queue, const SScanParams& params)
{
    // Media files met on the way are decoded ahead by several extractors at once.
    const Extractor::CExtractorReadAhead::CScope readAhead([&params] { return IsScanBreakRequested(params); });
    // So are the archives in the folders it lists.
    const CArchiveListAhead::CScope listAhead;
    HRESULT hr = S_OK;
    // Execute is given the queue and can add tasks to it, so the loop runs until nothing is left
    // rather than a fixed number of times. An empty queue answers S_OK.
    while (!queue.IsEmpty()) {
        // A copy, so the task and its contexts stay alive whatever happens to the queue during
        // Execute. The original is taken off only after Execute returns, so until then the queue
        // is not empty.
        const SScanQueueElement element = queue.Front();
        hr = element.task->Execute(element, queue, params);
        queue.PopFront();
        // Looked at after each task, so a running task is not cut short by this loop. A cancel
        // replaces the task's own result, even a success, with E_ABORT, and the tasks still queued
        // are not run.
        if (IsScanBreakRequested(params)) {
            if (params.status)
                params.status->SetState(CScanStat::kStateAborting);
            hr = E_ABORT;
        }
        if (FAILED(hr))
            break;
    }
    return hr;
}

// Tells the enabled services about the medium before its tasks run, and stops at the first one
// that fails. Callers differ in what they make of the answer: the adding paths heed only E_ABORT,
// UpdateIS ignores it. An unknown accessor throws instead, and that ends either operation.
HRESULT CISScanner::_PreprocessServices(const SScanRootInfo& root, bool update, const SScanParams& params)
{
    CVQISPDSpacePtr space;
    ThrowIfFailed(GetISPDSpacePool().FindByAccessorName(root.accessorCode, space));
    // Done before the loop, because IsScanObjectEnabled gets the same profile through params and
    // should be asked with the medium's space already selected.
    if (params.profile)
        params.profile->SelectSpace(space->GetName());
    const auto& services = GetScanSvcPool();
    for (std::size_t i = 0; i < services.GetCount(); ++i) {
        const CVQScanSvcPtr service = services.GetAt(i);
        if (!service || !service->HasPreprocess() || !IsScanObjectEnabled(params, *service))
            continue;
        const HRESULT hr = service->Preprocess(root, update ? kScanSvcModeUpdate : kScanSvcModeAdd, params);
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// All entries share one transaction, so one that fails undoes those before it. Nothing here
// empties the three result lists, neither at the start nor after a rollback, so their contents
// count only when the answer is a success.
HRESULT CISScanner::UpdateIS(const std::vector<SUpdateEntry>& entries, std::uint64_t parentId, LONG flags,
                             const std::vector<std::wstring>& keep, std::vector<std::uint64_t>& deleted,
                             std::vector<std::uint64_t>& added, std::vector<std::uint64_t>& changed,
                             const SScanParams& params)
{
    static constexpr const wchar_t* kOperation = L"VQScan::CISScanner::UpdateIS";
    std::shared_ptr<CVQCatalogTransactionContext> transaction;
    HRESULT hr = E_FAIL;
    try {
        VQVerify(!entries.empty());
        ThrowIfFailed(params.catalog->BeginTransaction(L"CNTX_UpdateIS", transaction));
        CVQISPtr parent;
        ThrowIfFailed(ItemModuleOf(params)->GetIS(parentId, parent));
        SScanRootInfo info;
        // This root, from the first entry, serves the preprocessing alone; each entry works out
        // its own root again later.
        ThrowIfFailed(ResolveScanRoot(GetPathRoot(entries.front().path), info));
        // An update goes on whatever the services' preprocessing answered.
        (void)_PreprocessServices(info, true, params);
        hr = S_OK;
        // One collector for the whole run, passed to each entry's update task, so that Settle
        // decides with the findings of every entry. It has to run before the commit, as its
        // changes belong to the same transaction.
        CUpdateVanished vanished(params);
        for (const SUpdateEntry& entry : entries) {
            hr = _UpdateEntry(entry, parent, flags, keep, deleted, added, changed, vanished, params);
            if (FAILED(hr))
                break;
        }
        // What carries the user's notes or categories is kept or removed once all is known.
        if (SUCCEEDED(hr))
            hr = vanished.Settle(&deleted);
        if (SUCCEEDED(hr))
            hr = transaction->Commit();
        else
            transaction->Rollback();
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(kOperation, error);
        if (transaction)
            transaction->Rollback();
        // The code is made a failure before it is stored and returned, so the last error and the
        // answer agree.
        hr = FAILED(error.GetCode()) ? error.GetCode() : E_FAIL;
        // Why, for whoever runs the update.
        CVQErrorGlobal::Store(CVQError(hr, error.GetDescription()));
    }
    return hr;
}

// An entry with an item id refreshes that item; id 0 means a path not yet in the catalog, which is
// added under parent. Errors thrown on the way are turned into a failure code here, so UpdateIS
// sees a plain result and rolls back.
HRESULT CISScanner::_UpdateEntry(const SUpdateEntry& entry, const CVQISPtr& parent, LONG flags,
                                 const std::vector<std::wstring>& keep, std::vector<std::uint64_t>& deleted,
                                 std::vector<std::uint64_t>& added, std::vector<std::uint64_t>& changed,
                                 CUpdateVanished& vanished, const SScanParams& params)
{
    try {
        const CScanTaskUpdBaseImpl::SLists lists{&keep, &deleted, &added, &changed, &vanished};
        if (entry.itemId != 0) {
            // A medium's root has no file name, so it gets an empty one. The trailing separator is
            // dropped first so that /media/disc/music/ yields music.
            const std::wstring name =
                IsScanPathRoot(entry.path) ? std::wstring() : PathGetFileName(WithoutTrailingSeparator(entry.path));
            return _RunUpdateTask(entry, std::make_shared<CScanTaskUpdBaseImpl>(entry.itemId, name, flags, lists),
                                  params);
        }
        const std::wstring root = GetPathRoot(entry.path);
        // Taken from the parent, as the new item has no origin of its own yet. Together with root
        // it lets the tasks below translate paths when the medium is mounted elsewhere than when
        // it was catalogued.
        const std::wstring storedRoot = StoredRootOf(parent);
        const std::vector<std::wstring> components = SplitPathBelowRoot(entry.path, root);
        CVQISPtr current = parent;
        for (std::size_t i = 0; i + 1 < components.size(); ++i) {
            CVQISPtr folder;
            ThrowIfFailed(_GetOrAddIntFolder(current, components[i], storedRoot, root, params, folder));
            current = folder;
        }
        const std::wstring last = components.empty() ? std::wstring() : components.back();
        // Only this last task gets the added list; the folders found or made on the way down are
        // not reported through it.
        return _RunTask(std::make_shared<CScanTaskAddUpdateOpImpl>(current->GetID(), last, std::wstring(), &added),
                        storedRoot, root, params);
    } catch (const CVQError& error) {
        // E_FAIL is passed explicitly, so an error caught here answers that code whatever it
        // carried, while its description is kept. Errors in refreshing an existing item are mostly
        // caught earlier, in _RunUpdateTask, and keep their own failing code.
        return FailUpdateStep(L"VQScan::CISScanner::_UpdateEntry", error, params, E_FAIL);
    }
}

// Does the work of _RunTask for an existing item, but takes the stored root from the item itself.
// With a stored root of /media/old/ and a current one of /media/new/, the context added below
// carries that pair to the task.
HRESULT CISScanner::_RunUpdateTask(const SUpdateEntry& entry, const CScanTaskPtr& task, const SScanParams& params)
{
    try {
        CScanTaskQueue queue;
        SetTaskIds(*task, queue, 0);
        SScanQueueElement element{task, std::make_shared<CScanCntxHolder>(), &queue};
        CVQISPtr item;
        ThrowIfFailed(ItemModuleOf(params)->GetIS(entry.itemId, item));
        std::wstring stored;
        ThrowIfFailed(GetISPhysicalPath(item, nullptr, stored));
        // The medium is elsewhere now (another mount point than when it was catalogued):
        // the stored paths are moved onto where it is.
        const std::wstring storedRoot = StoredRootOf(item);
        const std::wstring root = GetPathRoot(entry.path);
        if (!storedRoot.empty() && storedRoot != root)
            element.contexts->contexts.push_back(std::make_shared<CScanCntxEqualPathImpl>(storedRoot, root));
        // The context must be in place before this, because _RunTasks starts executing at once on
        // the next line.
        VQVerify(queue.Push(element));
        return _RunTasks(queue, params);
    } catch (const CVQError& error) {
        return FailUpdateStep(L"VQScan::CISScanner::_RunUpdateTask", error, params);
    }
}

} // namespace VQScan
