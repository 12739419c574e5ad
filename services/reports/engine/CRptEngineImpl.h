#pragma once
// The program's report engine: its reports hand what they render to one presenter.

#include "services/reports/engine/CReportPresenterI.h"
#include "services/reports/engine/CRptEngineI.h"

namespace ISReport {

class CRptEngineImpl : public CRptEngineI {
public:
    explicit CRptEngineImpl(CReportPresenterPtr presenter) : m_presenter(std::move(presenter)) {}

    HRESULT CreateReport(CRptReportPtr& report) override;
    HRESULT CreateUserDataSet(CRptUserDataSetPtr& dataSet) override;

private:
    CReportPresenterPtr m_presenter;
};

} // namespace ISReport
