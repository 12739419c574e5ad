/*
 * Reads a file's size, dates and flags from the file system and writes them into its item. The
 * scan step resolves the element's path, takes a status for it and passes it to
 * WriteFileAttributes with a request for the whole set. ReadFileAttributes serves callers that
 * have only a path and their own choice of names and flags; it ends in the same writer. In both
 * paths the status is complete before the first attribute is written, so a failed status leaves
 * the item untouched.
 */
#include "scan/drivers/fs/CVQISPDFSFileImpl.h"

#include "scan/access/ScanElementAccess.h"
#include "scan/base/SScanParams.h"
#include "scan/base/ScanServiceFrame.h"

#include "model/attrinfo/ProviderAnnouncements.h"
#include "model/drivers/ISPDCodes.h"
#include "model/helpers/ISAttrHelpers.h"

#include "core/errors/VQError.h"

#include <iterator>

namespace {

const SProvAttrTableEntry kFileAttrs[] = {
    {L"FileSize", 0}, {L"CrtDate", 0}, {L"ModDate", 0}, {L"RdOnly", 0}, {L"AHidden", 0},
};

const SFileAttrRequest& AllFileAttributes()
{
    // Built on the first call and shared from then on. The names repeat those of kFileAttrs, so a
    // renamed attribute has to change in both places.
    static const SFileAttrRequest all{L"FileSize", L"CrtDate", L"ModDate", L"RdOnly", L"AHidden", 0xFF};
    return all;
}

} // namespace

CVQISPDFSFileImpl::CVQISPDFSFileImpl() : CVQISPDBaseImpl(kISPDNameFSFile, kISPDCodeFSFile, 0x0100)
{
    SetAttrTable(kFileAttrs, std::size(kFileAttrs));
    // Announced last, when the attribute table is already in place; the destructor makes the
    // matching call.
    AnnounceAttrInfoProviderCreated(this);
}

CVQISPDFSFileImpl::~CVQISPDFSFileImpl()
{
    AnnounceAttrInfoProviderDestroyed(this);
}

HRESULT CVQISPDFSFileImpl::CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group)
{
    group = CreateBlockGroup();
    return S_OK;
}

bool CVQISPDFSFileImpl::ReadFileAttributes(const CVQISPtr& item, const std::wstring& path,
                                           const SFileAttrRequest& request)
{
    SFSItemStatus status;
    if (FAILED(ReadFSItemStatus(path, status)))
        return false;
    WriteFileAttributes(item, status, request);
    return true;
}

void CVQISPDFSFileImpl::WriteFileAttributes(const CVQISPtr& item, const SFSItemStatus& status,
                                            const SFileAttrRequest& request)
{
    auto target = std::dynamic_pointer_cast<CVQISImpl>(item);
    VQVerifyNotNull(target);
    // The date needs both the request's flag and a status that holds one; without the second test
    // an absent creation time would be dereferenced.
    if (request.flags & SFileAttrRequest::kCreationDate && status.creationTime)
        PutISDateAttr(*target, request.creationDateName, FSTimeToDateValue(*status.creationTime));
    if (request.flags & SFileAttrRequest::kModificationDate)
        PutISDateAttr(*target, request.modificationDateName, FSTimeToDateValue(status.lastWriteTime));
    if (request.flags & SFileAttrRequest::kReadOnly)
        PutISBoolAttr(*target, request.readOnlyName, status.readOnly);
    if (request.flags & SFileAttrRequest::kHidden)
        PutISBoolAttr(*target, request.hiddenName, status.hidden);
    if (request.flags & SFileAttrRequest::kSize)
        PutISUInt64Attr(*target, request.sizeName, status.size);
}

HRESULT CVQISPDFSFileImpl::Scan(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params)
{
    return VQScan::RunScanServiceStep(params.LogIfOn(), L"CVQISPDFSFileImpl::Scan", [&] {
        const CVQISPtr item = VQScan::GetScanElementIS(element);
        std::wstring path;
        ThrowIfFailed(VQScan::GetISFullPathDirect(element, nullptr, path));
        SFSItemStatus status;
        // Whatever code the status call fails with, the step answers E_FAIL, whereas a failure to
        // get the path is thrown with its own code.
        if (FAILED(VQScan::TakeScanElementStatus(element, path, status)))
            return E_FAIL;
        WriteFileAttributes(item, status, AllFileAttributes());
        return S_OK;
    });
}
