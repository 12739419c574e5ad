/*
 * Creates reports and user data sets; both calls return S_OK, and each report shares the engine's
 * presenter, without which it cannot be shown.
 */
#include "services/reports/engine/CRptEngineImpl.h"

#include "services/reports/engine/CRptReportImpl.h"
#include "services/reports/engine/CRptUserDataSetImpl.h"

namespace ISReport {

HRESULT CRptEngineImpl::CreateReport(CRptReportPtr& report)
{
    report = std::make_shared<CRptReportImpl>(m_presenter);
    return S_OK;
}

HRESULT CRptEngineImpl::CreateUserDataSet(CRptUserDataSetPtr& dataSet)
{
    dataSet = std::make_shared<CRptUserDataSetImpl>();
    return S_OK;
}

} // namespace ISReport
