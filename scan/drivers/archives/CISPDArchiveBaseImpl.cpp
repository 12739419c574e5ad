#include "scan/drivers/archives/CISPDArchiveBaseImpl.h"

#include "scan/access/ScanElementAccess.h"
#include "scan/base/SScanParams.h"
#include "scan/drivers/archives/CArchiveListAhead.h"
#include "scan/base/ScanServiceFrame.h"
#include "scan/drivers/archives/ArchiveDriverHelpers.h"
#include "scan/drivers/media/MediaReadAhead.h"

#include "model/access/CAccessorFactory.h"
#include "model/helpers/ISAttrHelpers.h"

#include "database/archives/C7ZStorageImpl.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"

namespace VQScan {

CISPDArchiveBaseImpl::CISPDArchiveBaseImpl(std::wstring name, std::uint32_t code, const SArchiveFamily& family,
                                           const wchar_t* const* extensions, const wchar_t* scanChildrenName)
    : CVQISPDBaseImpl(std::move(name), code, 0x0100), m_family(family), m_extensions(extensions),
      m_scanChildrenName(scanChildrenName)
{
}

HRESULT CISPDArchiveBaseImpl::OpenArchive(const SScanQueueElement& element, VQAcc::CAccessorPtr& accessor,
                                          std::shared_ptr<CVQStorageI>& root, std::wstring* diskPath)
{
    std::wstring path;
    // A member of an archive is extracted through the open archive its parent left, else
    // through its accessor: either way by checked names into the archive's temporary folder,
    // which the archive opened here holds on to (its members are read long after the outer
    // archive's own members are done).
    S7ZStorageOptions options;
    std::shared_ptr<CVQStorageI> container;
    HRESULT hr = GetScanItemDiskPath(element, accessor, path, &container);
    if (FAILED(hr))
        return hr;
    // An archive in a disk folder was most likely opened ahead meanwhile.
    if (CArchiveListAhead* ahead = CArchiveListAhead::Current())
        ahead->Take(path, options.listedReader);
    options.fileHolder = std::move(container);
    CRKGetPasswordPtr passwords;
    if (m_family.asksPassword)
        passwords = VQAcc::CAccessorFactory::Instance().GetPasswordPrompt();
    if (!passwords)
        passwords = std::make_shared<CRKGetPasswordNoUIImpl>();
    hr = C7ZStorageImpl::OpenRootStorage(path, passwords, root, options);
    if (hr == S_OK && m_family.asksPassword)
        passwords->RememberPassword(path);
    // Anything but a plain success means the archive cannot be read as it is.
    if (SUCCEEDED(hr) && hr != S_OK)
        hr = VQ_E_ARC_WRONG_PASSWORD;
    if (hr == S_OK && diskPath)
        *diskPath = std::move(path);
    return hr;
}

HRESULT CISPDArchiveBaseImpl::ScanChildrenInfo(const SScanQueueElement& element, const SScanParams& params,
                                               NestedElementArray& nested)
{
    return RunScanServiceStep(params.LogIfOn(), m_scanChildrenName, [&] {
        const CVQISPtr item = GetScanElementIS(element);
        // What the archive lists is what the later steps may look for in it (the description
        // files): an archive left unlisted, or one that does not open, holds nothing for them,
        // so they do not open it again (a manual page would be unpacked for nothing).
        SScanElementMemo& memo = element.memo.Get();
        memo.listedItem = item;
        memo.listedNames.clear();
        if (!ListsArchive(item))
            return S_OK;
        VQAcc::CAccessorPtr accessor;
        std::shared_ptr<CVQStorageI> root;
        std::wstring diskPath;
        const HRESULT hr = OpenArchive(element, accessor, root, &diskPath);
        if (FAILED(hr))
            return hr;
        ListContainerElements(root, accessor, m_family.accessorCode, m_family.names, nested);
        // The one member of a compressed file (a ".pdf.gz") is queued now and read much later:
        // its document's text is decoded ahead meanwhile. So are the documents anywhere in an
        // archive of several members, in one pass through it: the scan reaches them as it
        // reaches the archive's folders, later still.
        std::wstring itemPath;
        if (nested.size() == 1 && nested[0].name == CompressedStreamContentName(GetISStringAttr(item, L"SDARPart"))) {
            if (SUCCEEDED(GetISFullPath(element, nullptr, itemPath)))
                PlanCompressedDocumentReadAhead(params, item, diskPath, nested[0].name,
                                                itemPath + L"\\" + nested[0].name);
        } else if (!nested.empty() && SUCCEEDED(GetISFullPath(element, nullptr, itemPath))) {
            PlanArchiveDocumentReadAhead(params, item, diskPath, itemPath, root, m_family.names);
        }
        memo.listedNames.reserve(nested.size());
        for (const SNestedElementInfo& listed : nested)
            memo.listedNames.push_back(listed.name);
        return S_OK;
    });
}

HRESULT CISPDArchiveBaseImpl::OpenContainerStorage(const SScanQueueElement& element,
                                                   std::shared_ptr<VQAcc::CAccessorI>& accessor,
                                                   std::shared_ptr<CVQStorageI>& storage)
{
    try {
        return OpenArchive(element, accessor, storage);
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

} // namespace VQScan
