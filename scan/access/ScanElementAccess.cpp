/*
 * Turns a scan queue element into a full path, a container storage, a path on disk or an open
 * file. Path queries go through FillPathMemo, which works the path out once per item and keeps it
 * in the element's memo, where a file status can also wait for its one reader. Container queries
 * use the storage held by the element's contexts or have a new accessor open one. Work that may
 * throw runs inside Guarded where an HRESULT is answered, and a newly opened accessor reaches the
 * caller only once the whole step has succeeded.
 */
#include "scan/access/ScanElementAccess.h"

#include "scan/queue/CScanCntxContainerStorageHolderImpl.h"
#include "scan/queue/ScanQueueHelpers.h"

#include "model/access/CAccessorFactory.h"
#include "model/access/CVQStrProcNullImpl.h"
#include "model/access/ISAccessHelpers.h"
#include "model/access/ISPhysicalPath.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISNameHelpers.h"

#include "core/errors/VQError.h"
#include "core/files/CVQFileMemImpl.h"
#include "core/files/VQFileHelpers.h"
#include "core/storage/CVQFSBindableStorageI.h"

#include <functional>

namespace VQScan {

namespace {

constexpr const wchar_t* kPathPartAttr = L"SDARPart";
constexpr DWORD kMemFileGrowStep = 102400;

// Runs the step; a CVQError becomes its code (kept in the last-error object).
HRESULT Guarded(const std::function<HRESULT()>& step)
{
    // Only CVQError is turned into a code. Any other exception, std::bad_alloc for example, still
    // passes through to the caller.
    try {
        return step();
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

// The item's "SDARPart" as stored (empty for a scan root).
std::wstring StoredPathPart(const CVQISPtr& item)
{
    std::wstring part;
    FindISStringAttr(item, kPathPartAttr, part);
    return part;
}

// The disk path of the container itself (the item is its own container) or of its element
// of the given name.
HRESULT BindStorageToDisk(const std::shared_ptr<CVQStorageI>& storage, bool storageIsItem, const std::wstring& name,
                          std::wstring& path)
{
    VQVerifyNotNull(storage);
    auto bindable = VQQueryInterface<CVQFSBindableStorageI>(storage, IID_CVQFSBindableStorageI);
    VQVerifyNotNull(bindable);
    // A storage that is the item itself has no element to name, so name is ignored in that case.
    return storageIsItem ? bindable->GetFSPath(path) : bindable->BindToFS(name, path);
}

// The item's path from its folder's listing: the listed folder's path and the item's name,
// for an item that takes its accessor from that folder and whose path is not moved. The
// folder's own path was checked when it was made, and a listed name is one path component.
bool PathFromListing(const SScanQueueElement& element, const CVQISPtr& item, std::wstring& path)
{
    // An item with an accessor code of its own does not share the folder's accessor, and a
    // substitution would have to rewrite the path. Both cases are left to the full lookup in
    // FillPathMemo.
    const wchar_t* code = item->GetAccCode();
    if ((code && *code) || FindEqualPathContext(element.contexts))
        return false;
    CFSFolderListing* listing = GetScanElementFolderListing(element);
    if (!listing)
        return false;
    const std::wstring part = StoredPathPart(item);
    // An empty part marks a scan root, which no folder lists. A name the listing does not hold is
    // also left to the full lookup.
    if (part.empty() || !listing->Holds(part))
        return false;
    path = listing->GetEntryPath(part);
    return true;
}

// The memo's path, accessor and directness for the element's current item, found once.
SScanElementMemo& FillPathMemo(const SScanQueueElement& element)
{
    CVQISPtr item = GetScanElementIS(element);
    SScanElementMemo& memo = element.memo.Get();
    // The memo is valid for one item only: when the task moves on to another item, the comparison
    // fails and the path is worked out again.
    if (memo.pathItem == item)
        return memo;
    // Cleared before the work and set again as the last step. If something throws in between, the
    // null pathItem matches no item, so the next call starts afresh instead of answering with a
    // half-filled memo.
    memo.pathItem.reset();
    // The listing route below sets no accessor, so one left from the previous item would be handed
    // out by MemoAccessor for the wrong item.
    memo.accessor.reset();
    std::wstring found;
    if (PathFromListing(element, item, found)) {
        // The folder was reached directly, and the item shares its accessor.
        memo.direct = true;
    } else {
        VQAcc::CAccessorPtr chosen;
        ThrowIfFailed(GetISPhysicalPath(item, &chosen, found));
        // The substitution changes the path text only. Whether the item counts as direct still
        // depends on the accessor that chose the path, and no accessor means not direct.
        if (const auto substitution = FindEqualPathContext(element.contexts))
            ThrowIfFailed(substitution->GetProcessor()->Process(found));
        memo.direct = chosen && chosen->IsDirectMedium();
        memo.accessor = std::move(chosen);
    }
    memo.fullPath = std::move(found);
    memo.pathItem = std::move(item);
    return memo;
}

// The accessor of the memo's item, made when first asked for.
VQAcc::CAccessorPtr MemoAccessor(SScanElementMemo& memo)
{
    // After the listing route the accessor is still empty. Making it here spares callers that want
    // only the path the cost of creating one.
    if (!memo.accessor)
        VQVerify(CreateISAccessor(memo.pathItem, memo.accessor));
    return memo.accessor;
}

} // namespace

CFSFolderListing* GetScanElementFolderListing(const SScanQueueElement& element)
{
    const auto held = FindContainerStorageContext(element.contexts);
    return held ? held->GetListing() : nullptr;
}

CVQISPtr GetScanElementIS(const SScanQueueElement& element)
{
    VQVerifyNotNull(element.task);
    CVQISPtr item;
    ThrowIfFailed(element.task->GetIS(item));
    VQVerifyNotNull(item);
    return item;
}

HRESULT GetISFullPath(const SScanQueueElement& element, VQAcc::CAccessorPtr* accessor, std::wstring& path)
{
    return Guarded([&] {
        SScanElementMemo& memo = FillPathMemo(element);
        path = memo.fullPath;
        if (accessor)
            *accessor = MemoAccessor(memo);
        return S_OK;
    });
}

HRESULT GetISFullPathDirect(const SScanQueueElement& element, VQAcc::CAccessorPtr* accessor, std::wstring& path)
{
    return Guarded([&] {
        SScanElementMemo& memo = FillPathMemo(element);
        // This is an ordinary answer, not an exception, so nothing is stored in the last-error
        // object. CScanElementItemSource relies on it to tell a disk entry from an archive member.
        if (!memo.direct)
            return E_FAIL;
        path = memo.fullPath;
        if (accessor)
            *accessor = MemoAccessor(memo);
        return S_OK;
    });
}

HRESULT ReadAndKeepScanElementStatus(const SScanQueueElement& element, const std::wstring& path,
                                     SFSItemStatus& status)
{
    SScanElementMemo& memo = element.memo.Get();
    // Dropped before the new read, so a read that fails leaves no older status behind for
    // TakeScanElementStatus to find.
    memo.status.reset();
    CFSFolderListing* listing = GetScanElementFolderListing(element);
    // A status that the folder's listing can give up for this path is used first; the entry itself
    // is read only when there is no listing or it has none to give.
    const HRESULT hr = listing && listing->TakeStatus(path, status) ? S_OK : ReadFSItemStatus(path, status);
    if (SUCCEEDED(hr)) {
        memo.statusPath = path;
        memo.status = status;
    }
    return hr;
}

HRESULT TakeScanElementStatus(const SScanQueueElement& element, const std::wstring& path, SFSItemStatus& status)
{
    SScanElementMemo& memo = element.memo.Get();
    // The path must match as well, since the kept status may belong to an entry asked for under a
    // different path.
    if (memo.status && memo.statusPath == path) {
        status = std::move(*memo.status);
        // Moving the value out does not empty the optional. Without the reset a second call would
        // return the moved-from status instead of reading the disk.
        memo.status.reset();
        return S_OK;
    }
    return ReadFSItemStatus(path, status);
}

CVQStrProcPtr GetPathProcessor(const SScanQueueElement& element)
{
    if (const auto substitution = FindEqualPathContext(element.contexts))
        return substitution->GetProcessor();
    // A processor is returned even without a substitution, so callers can pass it on without a
    // null check.
    return std::make_shared<CVQStrProcNullImpl>();
}

bool CreateScanAccessor(const SScanQueueElement& element, VQAcc::CAccessorPtr& accessor)
{
    try {
        const CVQISPtr item = GetScanElementIS(element);
        std::wstring code;
        VQVerify(FindISAccessorCode(item, code));
        return VQAcc::CAccessorFactory::Instance().CreateAccessor(code, item, GetPathProcessor(element), accessor);
    } catch (const CVQError& e) {
        CVQErrorGlobal::Store(e);
        return false;
    }
}

HRESULT OpenScanContainer(const SScanQueueElement& element, VQAcc::CAccessorPtr& accessor,
                          std::shared_ptr<CVQStorageI>& storage)
{
    VQAcc::CAccessorPtr made;
    // The reason for a failure is lost in the bool, so the answer is a plain E_FAIL; a CVQError
    // behind it remains in the last-error object.
    if (!CreateScanAccessor(element, made) || !made)
        return E_FAIL;
    const HRESULT hr = Guarded([&] { return made->OpenParentStorage(storage); });
    // VQ_S_ACC_STORAGE_IS_ITEM is a success code too, so it passes this test and is returned
    // unchanged for the caller to act on.
    if (SUCCEEDED(hr))
        accessor = std::move(made);
    return hr;
}

HRESULT GetScanContainer(const SScanQueueElement& element, VQAcc::CAccessorPtr& accessor,
                         std::shared_ptr<CVQStorageI>& storage)
{
    if (const auto held = FindContainerStorageContext(element.contexts)) {
        held->Get(&accessor, &storage);
        return S_OK;
    }
    return Guarded([&] {
        // Called for its checks alone. With no task or item it throws and Guarded answers with
        // that error's code, where CreateScanAccessor would swallow it and leave only E_FAIL.
        GetScanElementIS(element);
        return OpenScanContainer(element, accessor, storage);
    });
}

HRESULT BindScanItemToDisk(const SScanQueueElement& element, VQAcc::CAccessorPtr& accessor, std::wstring& path)
{
    return Guarded([&] {
        VQAcc::CAccessorPtr opened;
        std::shared_ptr<CVQStorageI> storage;
        // A container held in the contexts is not looked at here; GetScanItemDiskPath is the
        // function that prefers it.
        const HRESULT hr = OpenScanContainer(element, opened, storage);
        if (FAILED(hr))
            return hr;
        const bool storageIsItem = hr == VQ_S_ACC_STORAGE_IS_ITEM;
        const std::wstring name = storageIsItem ? std::wstring() : StoredPathPart(GetScanElementIS(element));
        const HRESULT bound = BindStorageToDisk(storage, storageIsItem, name, path);
        if (SUCCEEDED(bound))
            accessor = std::move(opened);
        return bound;
    });
}

HRESULT GetScanItemDiskPath(const SScanQueueElement& element, VQAcc::CAccessorPtr& accessor, std::wstring& path,
                            std::shared_ptr<CVQStorageI>* container)
{
    const auto held = FindContainerStorageContext(element.contexts);
    if (!held)
        return BindScanItemToDisk(element, accessor, path);
    return Guarded([&] {
        VQAcc::CAccessorPtr heldAccessor;
        std::shared_ptr<CVQStorageI> storage;
        held->Get(&heldAccessor, &storage);
        // A container from a context is always the parent of the element.
        const HRESULT hr = BindStorageToDisk(storage, false, StoredPathPart(GetScanElementIS(element)), path);
        if (SUCCEEDED(hr)) {
            // The accessor and the container are handed out only with a bound path, so after a
            // failure the caller's own variables are as they were.
            accessor = std::move(heldAccessor);
            if (container)
                *container = std::move(storage);
        }
        return hr;
    });
}

HRESULT GetScanFileDiskPath(const SScanQueueElement& element, VQAcc::CAccessorPtr& accessor, std::wstring& path)
{
    return Guarded([&] {
        // Tested before any container is opened, so an archive member is turned down without being
        // extracted.
        if (!IsISDirectFile(GetScanElementIS(element)))
            return VQ_E_SCAN_STEP_NOT_APPLICABLE;
        return BindScanItemToDisk(element, accessor, path);
    });
}

HRESULT OpenScanItemFile(const SScanQueueElement& element, VQAcc::CAccessorPtr& accessor,
                         std::shared_ptr<CVQFileI>& file)
{
    return Guarded([&] {
        VQAcc::CAccessorPtr opened;
        std::shared_ptr<CVQStorageI> storage;
        HRESULT hr = GetScanContainer(element, opened, storage);
        if (FAILED(hr))
            return hr;
        VQVerifyNotNull(storage);
        hr = storage->CreateFile(GetISPathPart(GetScanElementIS(element)), VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file);
        // The storage is local and is released on return, so the caller should hold the accessor
        // as long as the file. CAccessorArchiveImpl, for one, keeps its opened folder alive that
        // way.
        if (SUCCEEDED(hr))
            accessor = std::move(opened);
        return hr;
    });
}

HRESULT FillNestedNames(const std::shared_ptr<CVQStorageI>& storage, NestedElementArray& nested)
{
    return Guarded([&] {
        VQVerifyNotNull(storage);
        SElementInfoExList elements;
        storage->GetElementsInfo(0, elements);
        // Clearing first makes resize build blank records; resizing alone would keep the other
        // fields of entries already in the array.
        nested.clear();
        nested.resize(elements.size());
        for (std::size_t i = 0; i < elements.size(); ++i)
            nested[i].name = std::move(elements[i].name);
        return S_OK;
    });
}

HRESULT CacheSmallFile(const std::shared_ptr<CVQFileI>& file, std::shared_ptr<CVQFileI>& out)
{
    return Guarded([&] {
        VQVerifyNotNull(file);
        LONGLONG size = 0;
        HRESULT hr = file->GetSize(size);
        if (FAILED(hr))
            return hr;
        // The limit itself still counts as small: 10485760 bytes are copied, 10485761 are not. The
        // larger file comes back with its read position untouched.
        if (size > kSmallFileCacheLimit) {
            out = file;
            return S_OK;
        }
        // The file may have been read already, and copying from its current position would lose
        // the beginning.
        hr = file->Seek(0, FILE_BEGIN);
        if (FAILED(hr))
            return hr;
        auto memory = std::make_shared<CVQFileMemImpl>(kMemFileGrowStep);
        hr = CopyFileContent(*memory, *file);
        if (SUCCEEDED(hr))
            out = std::move(memory);
        return hr;
    });
}

} // namespace VQScan
