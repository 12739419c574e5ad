/*
 * Gives each network item the same single driver and an empty service list, without looking at the
 * element.
 */
#include "scan/spaces/CVQISPDSpaceWNetImpl.h"

#include "model/drivers/ISPDCodes.h"

HRESULT CVQISPDSpaceWNetImpl::FillISPDArray(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params,
                                            std::vector<CVQISPDPtr>& drivers)
{
    (void)element;
    return RunFill(L"CVQISPDSpaceWNetImpl::FillISPDArray", params, [&] {
        drivers.clear();
        drivers.push_back(RequireDriver(kISPDNameWNet));
    });
}

HRESULT CVQISPDSpaceWNetImpl::FillScanSvcArray(const VQScan::SScanQueueElement& element,
                                               const VQScan::SScanParams& params, std::vector<CVQScanSvcPtr>& services)
{
    (void)element;
    (void)params;
    // Clearing matters even though nothing is added: services left in the caller's list by an
    // earlier fill would otherwise still be there.
    services.clear();
    return S_OK;
}
