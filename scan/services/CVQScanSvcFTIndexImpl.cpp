/*
 * Passes a scanned element to the full-text index module of its item's catalogue and turns the
 * outcomes that merely mean "nothing to index" into success, so that only the module's other
 * results reach the caller.
 */
#include "scan/services/CVQScanSvcFTIndexImpl.h"

#include "scan/access/CScanElementItemSource.h"
#include "scan/access/ScanElementAccess.h"
#include "scan/base/SScanParams.h"
#include "scan/base/CScanStateScope.h"
#include "scan/services/ItemCatalogModules.h"

#include "catalog/module/CatalogGuids.h"
#include "catalog/ftindex/CCatModuleI.h"


namespace VQScan {

CVQScanSvcFTIndexImpl::CVQScanSvcFTIndexImpl()
    : CVQScanSvcBaseImpl(kName, 0x0100, L"CVQScanSvcFTIndexImpl::Process", kDisplayNameId, kDescriptionId)
{
}

void CVQScanSvcFTIndexImpl::GetObjectFlags(bool& configurable, bool& switchable)
{
    configurable = true;
    switchable = true;
}

HRESULT CVQScanSvcFTIndexImpl::_Process(const SScanQueueElement& element, CScanTaskQueue& queue, LONG mode,
                                        const SScanParams& params)
{
    (void)queue;
    (void)mode;
    const auto module = FindItemCatalogModule<VQISFTIndex::CCatModuleI>(GetScanElementIS(element), GUID_CM_ISFTIndex,
                                                                        IID_VQISFTIndexCatModuleI);
    if (!module)
        return S_OK;
    // Made after the module check, so an item without the module leaves the status alone; it lives
    // until the return and so spans the indexing call.
    const CScanStateScope state(params.status, kIndexingState);
    const HRESULT hr = module->IndexScannedFile(CScanElementItemSource(element));
    // An entry without content (a link, a FIFO) is no document either.
    return hr == VQISFTIndex::VQ_S_FTINDEX_NO_DOCUMENT || hr == VQ_E_SCAN_STEP_NOT_APPLICABLE ? S_OK : hr;
}

} // namespace VQScan
