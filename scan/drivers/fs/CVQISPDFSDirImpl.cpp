/*
 * Scans a folder on disk: Scan records the folder's own dates and flags, ScanChildrenInfo lists
 * what is in it, and OpenContainerStorage opens it for other callers. The listing ties a folder to
 * its children: it goes into the context they share, and a child folder finds through it the
 * read-ahead object that may have read the child already. The element's memo keeps the names
 * listed, together with the item they belong to.
 */
#include "scan/drivers/fs/CVQISPDFSDirImpl.h"

#include "scan/access/ScanElementAccess.h"
#include "scan/accessors/ScanAccessors.h"
#include "scan/base/CFSFolderListing.h"
#include "scan/drivers/archives/CArchiveListAhead.h"
#include "scan/drivers/fs/CFSFolderReadAhead.h"
#include "scan/drivers/media/MediaReadAhead.h"
#include "scan/base/FSItemStatus.h"
#include "scan/queue/CScanCntxContainerStorageHolderImpl.h"
#include "scan/base/SScanParams.h"
#include "scan/base/ScanServiceFrame.h"

#include "model/access/CAccessorFactory.h"
#include "model/attrinfo/ProviderAnnouncements.h"
#include "model/drivers/ISPDCodes.h"
#include "model/helpers/ISAttrHelpers.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "core/storage/CVQStorageFSImpl.h"

#include <iterator>
#include <sys/stat.h>

namespace {

const SProvAttrTableEntry kFolderAttrs[] = {{L"CrtDate", 0}, {L"ModDate", 0}, {L"RdOnly", 0}, {L"AHidden", 0}};

// Lists the element's folder at path: from the worker that read it ahead when its parent
// asked for it, else now. The subfolders found are asked for in turn, in listing order,
// which is the order the scan reaches them.
HRESULT ReadListing(const VQScan::SScanQueueElement& element, const std::wstring& path, CFSFolderListing& listing)
{
    // The read-ahead object travels from listing to listing: a folder takes it from its parent's
    // listing and leaves it in its own, so one set of workers can serve a whole tree. A folder
    // with no parent listing starts without one.
    const CFSFolderListing* parent = VQScan::GetScanElementFolderListing(element);
    std::shared_ptr<CFSFolderReadAhead> ahead = parent ? parent->GetReadAhead() : nullptr;
    HRESULT read = E_FAIL;
    // When Take returns true, its result stands even if it is a failure; the disk is read here
    // only for a folder that was not asked for, was dropped or was taken already.
    if (!ahead || !ahead->Take(path, read, listing))
        read = CFSFolderListing::Read(path, listing);
    if (FAILED(read))
        return read;
    for (const CFSFolderListing::SEntry& entry : listing.GetEntries()) {
        // Without a status there is no telling whether the entry is a folder, so it is not asked
        // for. If it turns out to be one, Take does not find it and it is read when the scan gets
        // there.
        if (!entry.status || !S_ISDIR(entry.status->mode))
            continue;
        // Making the object starts its worker threads, so that waits for the first subfolder; a
        // lone folder with nothing but files starts none.
        if (!ahead)
            ahead = std::make_shared<CFSFolderReadAhead>();
        ahead->Request(listing.GetEntryPath(entry.name));
    }
    // The pointer is moved, so this has to follow the loop that still uses it. It may be null
    // here, when there was no parent object and no subfolder.
    listing.SetReadAhead(std::move(ahead));
    return read;
}

} // namespace

CVQISPDFSDirImpl::CVQISPDFSDirImpl() : CVQISPDBaseImpl(kISPDNameFSDirectory, kISPDCodeFSDirectory, 0x0100)
{
    SetAttrTable(kFolderAttrs, std::size(kFolderAttrs));
    AnnounceAttrInfoProviderCreated(this);
}

CVQISPDFSDirImpl::~CVQISPDFSDirImpl()
{
    AnnounceAttrInfoProviderDestroyed(this);
}

HRESULT CVQISPDFSDirImpl::CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group)
{
    group = CreateBlockGroup();
    return S_OK;
}

std::wstring CVQISPDFSDirImpl::GetTypeText(const std::shared_ptr<CVQISI>& item)
{
    (void)item;
    return LoadResStringOrThrow(kTypeTextId);
}

HRESULT CVQISPDFSDirImpl::Scan(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params)
{
    return VQScan::RunScanServiceStep(params.LogIfOn(), L"CVQISPDFSDirImpl::Scan", [&] {
        auto item = std::dynamic_pointer_cast<CVQISImpl>(VQScan::GetScanElementIS(element));
        VQVerifyNotNull(item);
        PutISWordAttr(*item, L"SDAIcon", kFolderIcon);
        std::wstring path;
        ThrowIfFailed(VQScan::GetISFullPathDirect(element, nullptr, path));
        // A drive's root gets the icon only; its dates and flags stay unset and its status is not
        // asked for.
        if (VQAcc::IsDriveRootPath(path))
            return S_OK;
        SFSItemStatus status;
        ThrowIfFailed(VQScan::TakeScanElementStatus(element, path, status));
        // The creation time is optional and its slot stays empty when there is none, whereas the
        // last write time is taken as given.
        if (status.creationTime)
            PutISDateAttr(*item, L"CrtDate", FSTimeToDateValue(*status.creationTime));
        PutISDateAttr(*item, L"ModDate", FSTimeToDateValue(status.lastWriteTime));
        PutISBoolAttr(*item, L"RdOnly", status.readOnly);
        PutISBoolAttr(*item, L"AHidden", status.hidden);
        return S_OK;
    });
}

HRESULT CVQISPDFSDirImpl::ScanChildrenInfo(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params,
                                           VQScan::NestedElementArray& nested)
{
    return VQScan::RunScanServiceStep(params.LogIfOn(), L"CVQISPDFSDirImpl::ScanChildrenInfo", [&] {
        const CVQISPtr item = VQScan::GetScanElementIS(element);
        VQScan::SScanElementMemo& memo = element.memo.Get();
        // The memo is emptied before anything can fail, so a step that breaks off leaves no names
        // from an earlier listing behind.
        memo.listedItem.reset();
        memo.listedNames.clear();
        std::wstring path;
        ThrowIfFailed(VQScan::GetISFullPathDirect(element, nullptr, path));
        // Each entry's status is read here, relative to the open folder, for the child that
        // describes it. A folder that cannot be read fails: listed as empty, an update would
        // take every catalogued child of it for gone.
        auto listing = std::make_shared<CFSFolderListing>();
        const HRESULT read = ReadListing(element, path, *listing);
        std::shared_ptr<CVQStorageI> folder;
        if (SUCCEEDED(read)) {
            // Its media files are decoded ahead while the scan goes on.
            VQScan::PlanMediaReadAhead(params, item, *listing);
            VQScan::PlanArchiveListAhead(params, *listing);
            // Opened as a folder just now: the storage need not look at it again.
            folder = std::make_shared<CVQStorageFSImpl>(path, CVQStorageFSImpl::SSeenFolder{});
        } else {
            // What is not there, or is no folder, fails as opening its storage says.
            ThrowIfFailed(OpenStorageFS(path, VQSTG_OPEN_EXISTING, folder));
            // Reached when the storage opens although the read failed, as for a folder that exists
            // but may not be listed. Without this line the code would carry on with a listing that
            // was not read.
            ThrowIfFailed(read);
        }
        VQAcc::CAccessorPtr accessor;
        VQVerify(VQAcc::CAccessorFactory::Instance().CreateAccessor(VQAcc::kAccFS, item,
                                                                   VQScan::GetPathProcessor(element), accessor));
        // The children are gathered in a local array and moved out at the end, so the caller's
        // array is not changed by a failed step.
        VQScan::NestedElementArray listed(listing->GetEntries().size());
        // One context serves all the children. It shares ownership of the listing, so the statuses
        // and the read-ahead object in it last until the last holder of the context lets go.
        const auto context = std::make_shared<VQScan::CScanCntxContainerStorageHolderImpl>(accessor, folder, listing);
        memo.listedNames.reserve(listed.size());
        for (std::size_t i = 0; i < listed.size(); ++i) {
            listed[i].name = listing->GetEntries()[i].name;
            listed[i].context = context;
            memo.listedNames.push_back(listed[i].name);
        }
        // Set after the names are complete: an item in the memo means that the names beside it are
        // its full listing.
        memo.listedItem = item;
        nested = std::move(listed);
        return S_OK;
    });
}

HRESULT CVQISPDFSDirImpl::OpenContainerStorage(const VQScan::SScanQueueElement& element,
                                               std::shared_ptr<VQAcc::CAccessorI>& accessor,
                                               std::shared_ptr<CVQStorageI>& storage)
{
    try {
        std::wstring path;
        VQAcc::CAccessorPtr chosen;
        ThrowIfFailed(VQScan::GetISFullPathDirect(element, &chosen, path));
        // The folder is opened anew, without using the listing or the storage made by
        // ScanChildrenInfo, so no earlier listing is needed. The accessor is handed over only if
        // this succeeds.
        const HRESULT hr = OpenStorageFS(path, VQSTG_OPEN_EXISTING, storage);
        if (SUCCEEDED(hr))
            accessor = std::move(chosen);
        return hr;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}
