#pragma once
// Prepares a loaded report for a run over the program's data set.

#include "services/reports/engine/CRptReportI.h"

#include "model/filters/CVQISFilterI.h"

#include <memory>
#include <vector>

namespace ISReport {

class CFRTemplateModifierI {
public:
    virtual ~CFRTemplateModifierI() = default;
    // Throws CVQError on failure.
    virtual HRESULT Modify(const std::vector<CVQISFilterPtr>& filters, CRptReportI& report,
                           const CRptUserDataSetPtr& dataSet) = 0;
};

using CFRTemplateModifierPtr = std::shared_ptr<CFRTemplateModifierI>;

} // namespace ISReport
