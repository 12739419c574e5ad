/*
 * Picks one driver per audio-CD item by its SDARPart attribute, and passes no operation name, so a
 * failure is stored and returned but not logged.
 */
#include "scan/spaces/CVQISPDSpaceCDAImpl.h"

#include "model/drivers/ISPDCodes.h"
#include "model/helpers/ISAttrHelpers.h"

HRESULT CVQISPDSpaceCDAImpl::FillISPDArray(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params,
                                           std::vector<CVQISPDPtr>& drivers)
{
    return RunFill(nullptr, params, [&] {
        drivers.clear();
        const std::wstring part = GetISStringAttr(GetElementIS(element), L"SDARPart");
        drivers.push_back(RequireDriver(part.empty() ? kISPDNameCDARoot : kISPDNameCDATrack));
    });
}
