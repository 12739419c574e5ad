/*
 * Looks up the template's band by name, asks for the interface each side is linked through, and
 * ties the band to the run's data set; the filters play no part.
 */
#include "services/reports/CFRTemplateModifierGenImpl.h"

#include "services/reports/engine/CRptDataBandI.h"
#include "services/reports/engine/ReportEngineGuids.h"

#include "core/errors/VQError.h"

namespace ISReport {

HRESULT CFRTemplateModifierGenImpl::Modify(const std::vector<CVQISFilterPtr>&, CRptReportI& report,
                                           const CRptUserDataSetPtr& dataSet)
{
    CRptObjectPtr object;
    ThrowIfFailed(report.FindObject(kMasterDataBandName, object));
    const auto band = VQQueryInterface<CRptDataBandI>(object, IID_CRptDataBandI);
    VQVerifyNotNull(band);
    const auto asDataSet = VQQueryInterface<CRptDataSetI>(dataSet, IID_CRptDataSetI);
    if (!asDataSet)
        ThrowIfFailed(E_NOINTERFACE);
    ThrowIfFailed(band->SetDataSet(asDataSet));
    // Failures have left as exceptions by now, so RunReport need not look at the result.
    return S_OK;
}

} // namespace ISReport
