#pragma once
// Binds the template's data band "MasterData1" to the data set, so that the band repeats
// once per item. A template without that band, or where it is not a data band, fails with
// the internal error.

#include "services/reports/CFRTemplateModifierI.h"

namespace ISReport {

inline constexpr const wchar_t* kMasterDataBandName = L"MasterData1";

class CFRTemplateModifierGenImpl : public CFRTemplateModifierI {
public:
    HRESULT Modify(const std::vector<CVQISFilterPtr>& filters, CRptReportI& report,
                   const CRptUserDataSetPtr& dataSet) override;
};

} // namespace ISReport
