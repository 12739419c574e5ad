/*
 * Passes a scanned element to the preview module of its item's catalogue, with a callback through
 * which the scan's profile can refuse a preview creator. PreviewsWriteImageAttributes answers
 * beforehand whether that path will handle pictures, so that other readers know whether to get the
 * image size themselves.
 */
#include "scan/services/CVQScanSvcPreviewRetrieverImpl.h"

#include "scan/access/CScanElementItemSource.h"
#include "scan/access/ScanElementAccess.h"
#include "scan/profiles/CActiveProfile.h"
#include "scan/base/SScanParams.h"
#include "scan/base/CScanStateScope.h"
#include "scan/drivers/media/ImagePreviewPass.h"
#include "scan/previews/CISPreviewCreatorGenImageImpl.h"
#include "scan/services/ItemCatalogModules.h"
#include "scan/tasks/CScanTaskBaseImpl.h"

#include "catalog/module/CatalogGuids.h"
#include "catalog/previews/CCatModuleI.h"

#include "model/coreobjects/CoreObjectPools.h"

namespace VQScan {

CVQScanSvcPreviewRetrieverImpl::CVQScanSvcPreviewRetrieverImpl()
    : CVQScanSvcBaseImpl(kName, 0x0100, L"CVQScanSvcPreviewRetrieverImpl::Process", kDisplayNameId, kDescriptionId)
{
}

void CVQScanSvcPreviewRetrieverImpl::GetObjectFlags(bool& configurable, bool& switchable)
{
    configurable = true;
    switchable = true;
}

HRESULT CVQScanSvcPreviewRetrieverImpl::_Process(const SScanQueueElement& element, CScanTaskQueue& queue, LONG mode,
                                                 const SScanParams& params)
{
    (void)queue;
    (void)mode;
    const auto module = FindItemCatalogModule<VQISPreview::CCatModuleI>(GetScanElementIS(element), GUID_CM_ISPreview,
                                                                        IID_VQISPreviewCatModuleI);
    if (!module)
        return S_OK;
    // The scan's profile decides whether the creator that takes the element may run.
    VQISPreview::CoreObjectEnabledFn isEnabled;
    // Without a profile isEnabled stays an empty function. The lambda holds its own shared_ptr, so
    // the profile lives as long as any copy of the callback.
    if (const std::shared_ptr<CActiveProfile> profile = params.profile)
        isEnabled = [profile](const CVQCoreObjectI& object) {
            // The callback receives a const object, but the profile's test takes a non-const
            // reference.
            return profile->IsCoreObjectEnabled(const_cast<CVQCoreObjectI&>(object));
        };
    const CScanStateScope state(params.status, kPreviewState);
    const HRESULT hr = module->CreatePreviews(CScanElementItemSource(element), false, isEnabled);
    // Only "no preview" and "not applicable" become S_OK; any other result, S_FALSE included, is
    // returned unchanged.
    return hr == VQISPreview::VQ_S_PREVIEW_NONE || hr == VQ_E_SCAN_STEP_NOT_APPLICABLE ? S_OK : hr;
}

// True only if the service and the image creator are both enabled for this scan and the item's
// catalogue has the preview module.
bool PreviewsWriteImageAttributes(const SScanParams& params, const CVQISPtr& item)
{
    CVQCoreObjectPtr service;
    // The service itself must be registered, so its absence is an error, whereas a missing creator
    // below simply gives false.
    VQVerify(FindCoreObjectByName(CVQScanSvcPreviewRetrieverImpl::kName, &service));
    VQVerifyNotNull(service);
    if (!IsScanObjectEnabled(params, *service))
        return false;
    // Without the image creator, or without the preview module in the item's catalogue, the
    // picture is never loaded for a preview: the driver reads the size itself, so that
    // pictures do not lose it.
    const auto creator = GetISPreviewCrtPool().GetByName(VQISPreview::CISPreviewCreatorGenImageImpl::kName);
    return creator && IsScanObjectEnabled(params, *creator) &&
           FindItemCatalogModule<VQISPreview::CCatModuleI>(item, GUID_CM_ISPreview, IID_VQISPreviewCatModuleI);
}

} // namespace VQScan
