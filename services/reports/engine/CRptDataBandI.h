#pragma once
// A band that repeats once per row of its data set.

#include "services/reports/engine/CRptDataSetI.h"

namespace ISReport {

class CRptDataBandI {
public:
    virtual ~CRptDataBandI() = default;
    // An empty data set unbinds the band.
    virtual HRESULT SetDataSet(const CRptDataSetPtr& dataSet) = 0;
    virtual CRptDataSetPtr GetDataSet() const = 0;
};

} // namespace ISReport
