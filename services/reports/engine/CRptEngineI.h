#pragma once
// Makes the report engine's objects (where the program once created them by class id).

#include "services/reports/engine/CRptReportI.h"
#include "services/reports/engine/CRptUserDataSetI.h"

#include <memory>

namespace ISReport {

class CRptEngineI {
public:
    virtual ~CRptEngineI() = default;
    virtual HRESULT CreateReport(CRptReportPtr& report) = 0;
    virtual HRESULT CreateUserDataSet(CRptUserDataSetPtr& dataSet) = 0;
};

using CRptEnginePtr = std::shared_ptr<CRptEngineI>;

} // namespace ISReport
