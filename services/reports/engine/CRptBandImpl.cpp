/*
 * Lets only a data band show itself as CRptDataBandI and take a data set; other kinds refuse both.
 */
#include "services/reports/engine/CRptBandImpl.h"

#include "services/reports/engine/ReportEngineGuids.h"

namespace ISReport {

bool CRptBandImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    if (iid == IID_CRptDataBandI && m_definition.kind == ERptBandKind::Data) {
        // Cast to the interface before the type is lost in void, since its address within the
        // object can differ.
        out = std::static_pointer_cast<CRptDataBandI>(shared_from_this());
        return true;
    }
    return false;
}

HRESULT CRptBandImpl::SetDataSet(const CRptDataSetPtr& dataSet)
{
    if (m_definition.kind != ERptBandKind::Data)
        return E_UNEXPECTED;
    m_dataSet = dataSet;
    return S_OK;
}

} // namespace ISReport
