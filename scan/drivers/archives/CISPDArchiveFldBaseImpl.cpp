/*
 * Handles a folder inside an archive: gives it an icon and opens its storage below the parent's
 * container. Both ways to its content go through OpenFolder: ScanChildrenInfo lists what it opens,
 * and OpenContainerStorage passes the storage and accessor on to the caller. OpenFolder can throw
 * as well as return a failure code, so its callers must deal with both.
 */
#include "scan/drivers/archives/CISPDArchiveFldBaseImpl.h"

#include "scan/access/ScanElementAccess.h"
#include "scan/base/SScanParams.h"
#include "scan/base/ScanServiceFrame.h"

#include "model/helpers/ISAttrHelpers.h"

#include "core/resources/VQResources.h"

namespace VQScan {

// The family is held by reference and the operation name as a bare pointer, so both must outlive
// the driver; a string literal does.
CISPDArchiveFldBaseImpl::CISPDArchiveFldBaseImpl(std::wstring name, std::uint32_t code, const SArchiveFamily& family,
                                                 const wchar_t* scanChildrenName)
    : CVQISPDBaseImpl(std::move(name), code, 0x0100), m_family(family), m_scanChildrenName(scanChildrenName)
{
}

std::wstring CISPDArchiveFldBaseImpl::GetTypeText(const std::shared_ptr<CVQISI>&)
{
    return LoadResStringOrThrow(kTypeTextId);
}

HRESULT CISPDArchiveFldBaseImpl::Scan(const SScanQueueElement& element, const SScanParams&)
{
    // The step is run without the service frame, so the parameters go unused and a thrown error is
    // turned into a result here.
    try {
        const auto item = std::dynamic_pointer_cast<CVQISImpl>(GetScanElementIS(element));
        VQVerifyNotNull(item);
        PutISWordAttr(*item, L"SDAIcon", kFolderIcon);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CISPDArchiveFldBaseImpl::OpenFolder(const SScanQueueElement& element, VQAcc::CAccessorPtr& accessor,
                                            std::shared_ptr<CVQStorageI>& folder)
{
    const std::wstring name = GetISStringAttr(GetScanElementIS(element), L"SDARPart");
    std::shared_ptr<CVQStorageI> container;
    // The accessor is filled before the folder is opened, so it may be set even when the open
    // below fails; callers go by the result.
    const HRESULT hr = GetScanContainer(element, accessor, container);
    if (FAILED(hr))
        return hr;
    VQVerifyNotNull(container);
    return container->CreateStorage(name, VQSTG_OPEN_EXISTING, folder);
}

HRESULT CISPDArchiveFldBaseImpl::ScanChildrenInfo(const SScanQueueElement& element, const SScanParams& params,
                                                  NestedElementArray& nested)
{
    return RunScanServiceStep(params.LogIfOn(), m_scanChildrenName, [&] {
        VQAcc::CAccessorPtr accessor;
        std::shared_ptr<CVQStorageI> folder;
        ThrowIfFailed(OpenFolder(element, accessor, folder));
        // The family decides which names are listed: kCHMFamily leaves out the internal entries,
        // k7ZFamily lists them all.
        ListContainerElements(folder, accessor, std::wstring(), m_family.names, nested);
        return S_OK;
    });
}

HRESULT CISPDArchiveFldBaseImpl::OpenContainerStorage(const SScanQueueElement& element,
                                                      std::shared_ptr<VQAcc::CAccessorI>& accessor,
                                                      std::shared_ptr<CVQStorageI>& storage)
{
    try {
        return OpenFolder(element, accessor, storage);
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

} // namespace VQScan
