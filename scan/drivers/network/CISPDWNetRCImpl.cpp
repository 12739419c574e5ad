/*
 * Scans a container of the network neighbourhood and lists what it holds. Both steps first turn
 * the item's path into a resource object through the installed provider; Scan then writes two
 * attributes from it, while ScanChildrenInfo opens each element below it and makes one record per
 * element. Nothing is kept in the driver between calls, so each step looks the resource up anew.
 */
#include "scan/drivers/network/CISPDWNetRCImpl.h"

#include "scan/access/ScanElementAccess.h"
#include "scan/drivers/network/ScanNetworkProvider.h"
#include "scan/base/SScanParams.h"
#include "scan/base/ScanServiceFrame.h"

#include "model/access/CAccessorFactory.h"
#include "model/drivers/ISPDCodes.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/origins/CVQInfOriginFSImpl.h"
#include "model/origins/CVQInfOriginFactory.h"

#include "core/net/CWNetStorageImpl.h"
#include "platform/drives/CDriveDeviceI.h"

namespace {

// The resource at the item's network path; the provider's failure, or "not supported"
// without a provider.
HRESULT OpenResource(const VQScan::SScanQueueElement& element, std::shared_ptr<VQNet::CWNetStorageImpl>& resource)
{
    std::wstring path;
    // A failed path is thrown, while a missing provider or a failed look-up is returned as a code,
    // so callers have to allow for both.
    ThrowIfFailed(VQScan::GetISFullPathDirect(element, nullptr, path));
    const CNetworkResourcesPtr provider = VQScan::GetScanNetworkProvider();
    if (!provider)
        return VQScan::NetworkNotSupported();
    std::shared_ptr<CVQStorageI> storage;
    const HRESULT hr = VQNet::GetNetResourceInfo(path, provider, storage);
    if (FAILED(hr))
        return hr;
    resource = VQQueryInterface<VQNet::CWNetStorageImpl>(storage, VQNet::IID_CWNetStorageImpl);
    VQVerifyNotNull(resource);
    return S_OK;
}

// A share's own origin: the volume's, when the share is reached as a mounted volume; else
// one of its remote name, so that its scan says why it cannot be read.
CVQInfOriginPtr ShareOrigin(const CNetworkResourceInformation& share)
{
    CVQInfOriginPtr origin;
    // Success alone is not enough: the origin is tested too, so a success code that brings no
    // origin also falls through to the one built below.
    if (SUCCEEDED(CVQInfOriginFactory::Instance().CreateForPath(kInfOriginFS, share.remoteName, origin)) && origin)
        return origin;
    return std::make_shared<CVQInfOriginFSImpl>(0, DRIVE_REMOTE, share.remoteName, share.ElementName());
}

} // namespace

CISPDWNetRCImpl::CISPDWNetRCImpl() : CVQISPDBaseImpl(kName, kISPDCodeWNet, 0x0100) {}

HRESULT CISPDWNetRCImpl::Scan(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params)
{
    return VQScan::RunScanServiceStep(params.LogIfOn(), L"CISPDWNetRCImpl::Scan", [&] {
        const auto item = std::dynamic_pointer_cast<CVQISImpl>(VQScan::GetScanElementIS(element));
        VQVerifyNotNull(item);
        std::shared_ptr<VQNet::CWNetStorageImpl> resource;
        const HRESULT hr = OpenResource(element, resource);
        if (FAILED(hr))
            return hr;
        std::wstring path;
        ThrowIfFailed(VQScan::GetISFullPathDirect(element, nullptr, path));
        const std::size_t slash = path.rfind(L'\\');
        // "\\srv\music" gives the alias "music". A path that ends in a backslash or has none is
        // used whole, so the alias is not cut to nothing. The npos test comes first because npos +
        // 1 would wrap to 0.
        const bool nameAfterSlash = slash != std::wstring::npos && slash + 1 < path.size();
        PutISStringAttr(*item, L"SDAAls", nameAfterSlash ? path.substr(slash + 1) : path);
        PutISStringAttr(*item, L"SDADesc", resource->GetResource().comment);
        return S_OK;
    });
}

HRESULT CISPDWNetRCImpl::ScanChildrenInfo(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params,
                                          VQScan::NestedElementArray& nested)
{
    return VQScan::RunScanServiceStep(params.LogIfOn(), L"CISPDWNetRCImpl::ScanChildrenInfo", [&] {
        // Emptied before the look-up, so a step that fails there leaves no records of an earlier
        // call.
        nested.clear();
        std::shared_ptr<VQNet::CWNetStorageImpl> resource;
        const HRESULT hr = OpenResource(element, resource);
        if (FAILED(hr))
            return hr;
        try {
            SElementInfoExList elements;
            resource->GetElementsInfo(0, elements);
            for (const SElementInfoEx& element : elements) {
                std::shared_ptr<CVQStorageI> storage;
                ThrowIfFailed(resource->CreateStorage(element.name, VQSTG_OPEN_EXISTING, storage));
                const auto child = VQQueryInterface<VQNet::CWNetStorageImpl>(storage, VQNet::IID_CWNetStorageImpl);
                VQVerifyNotNull(child);
                const CNetworkResourceInformation& info = child->GetResource();
                VQScan::SNestedElementInfo record;
                // Both bits must be set: a printer share lacks the first, and a container that
                // cannot be connected to lacks the second. A share's record gets an accessor and
                // origin but no name here; a container's record gets only the name.
                if ((info.type & RESOURCETYPE_DISK) && (info.usage & RESOURCEUSAGE_CONNECTABLE)) {
                    record.accessorCode = VQAcc::kAccFS;
                    record.origin = ShareOrigin(info);
                } else {
                    record.name = element.name;
                }
                // Added last, once complete: an exception while a child is opened or its origin
                // made leaves no half-filled record in the list.
                nested.push_back(std::move(record));
            }
        } catch (const CVQError&) {
            // The network went away while listing: what was listed stays.
        }
        return S_OK;
    });
}
