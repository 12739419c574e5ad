#pragma once
// One band of a loaded report. A data band answers IID_CRptDataBandI and holds the data
// set it repeats over.

#include "services/reports/engine/CRptDataBandI.h"
#include "services/reports/engine/CRptObjectI.h"
#include "services/reports/engine/SRptTemplate.h"

#include <memory>

namespace ISReport {

class CRptBandImpl : public CRptObjectI, public CRptDataBandI, public std::enable_shared_from_this<CRptBandImpl> {
public:
    explicit CRptBandImpl(SRptBandDef definition) : m_definition(std::move(definition)) {}

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    const std::wstring& GetName() const override { return m_definition.name; }

    HRESULT SetDataSet(const CRptDataSetPtr& dataSet) override;
    CRptDataSetPtr GetDataSet() const override { return m_dataSet; }

    const SRptBandDef& Definition() const { return m_definition; }

private:
    SRptBandDef m_definition;
    CRptDataSetPtr m_dataSet;
};

} // namespace ISReport
