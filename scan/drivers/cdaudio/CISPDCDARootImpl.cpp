/*
 * Presents the root of an audio CD to the scan: Scan sets its icon, ScanChildrenInfo lists its
 * tracks, and OpenContainerStorage hands out the disc's storage with an accessor. The last two
 * each work out the path and open the disc for themselves, so the driver keeps no state between
 * calls and they may come in either order.
 */
#include "scan/drivers/cdaudio/CISPDCDARootImpl.h"

#include "scan/access/ScanElementAccess.h"
#include "scan/cdaudio/CVQStorageCDAImpl.h"
#include "scan/drivers/archives/ArchiveDriverHelpers.h"
#include "scan/base/SScanParams.h"
#include "scan/base/ScanServiceFrame.h"

#include "model/access/CAccessorFactory.h"
#include "model/drivers/ISPDCodes.h"
#include "model/helpers/ISAttrHelpers.h"

#include "core/resources/VQResources.h"

CISPDCDARootImpl::CISPDCDARootImpl() : CVQISPDBaseImpl(kName, kISPDCodeCDARoot, 0x0100) {}

std::wstring CISPDCDARootImpl::GetTypeText(const std::shared_ptr<CVQISI>&) { return LoadResStringOrThrow(kTypeTextId); }

HRESULT CISPDCDARootImpl::Scan(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params)
{
    return VQScan::RunScanServiceStep(params.LogIfOn(), L"CISPDCDARootImpl::Scan", [&] {
        const auto item = std::dynamic_pointer_cast<CVQISImpl>(VQScan::GetScanElementIS(element));
        VQVerifyNotNull(item);
        PutISWordAttr(*item, L"SDAIcon", kFolderIcon);
        return S_OK;
    });
}

HRESULT CISPDCDARootImpl::ScanChildrenInfo(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params,
                                           VQScan::NestedElementArray& nested)
{
    return VQScan::RunScanServiceStep(params.LogIfOn(), L"CISPDCDARootImpl::ScanChildrenInfo", [&] {
        const CVQISPtr item = VQScan::GetScanElementIS(element);
        std::wstring path;
        // No accessor is asked for along with the path, because a new one for the tracks is made
        // below. OpenContainerStorage does the opposite and returns the one chosen for the path.
        ThrowIfFailed(VQScan::GetISFullPath(element, nullptr, path));
        std::shared_ptr<CVQStorageI> disc;
        // The disc is opened before the accessor is made and anything is listed, so a path that
        // does not open ends the step with the nested elements untouched.
        ThrowIfFailed(CVQStorageCDAImpl::Open(path, disc));
        VQAcc::CAccessorPtr accessor;
        VQVerify(VQAcc::CAccessorFactory::Instance().CreateAccessor(VQAcc::kAccCDA, item,
                                                                   VQScan::GetPathProcessor(element), accessor));
        // The helper is the one archive folders use; with All, it holds back no names as internal.
        VQScan::ListContainerElements(disc, accessor, std::wstring(), VQScan::EArchiveNames::All, nested);
        return S_OK;
    });
}

HRESULT CISPDCDARootImpl::OpenContainerStorage(const VQScan::SScanQueueElement& element,
                                               std::shared_ptr<VQAcc::CAccessorI>& accessor,
                                               std::shared_ptr<CVQStorageI>& storage)
{
    try {
        std::wstring path;
        // The accessor is collected in a local first and moved out only once the disc has opened,
        // so on failure the caller's accessor keeps its old value.
        VQAcc::CAccessorPtr chosen;
        ThrowIfFailed(VQScan::GetISFullPathDirect(element, &chosen, path));
        const HRESULT hr = CVQStorageCDAImpl::Open(path, storage);
        if (SUCCEEDED(hr))
            accessor = std::move(chosen);
        return hr;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}
