#pragma once
// The program's report: a template of ours loaded from a file, run by rendering it into a
// temporary HTML file that the presenter shows (and the report deletes afterwards).

#include "services/reports/engine/CReportPresenterI.h"
#include "services/reports/engine/CReportSinkI.h"
#include "services/reports/engine/CRptBandImpl.h"
#include "services/reports/engine/CRptReportI.h"
#include "services/reports/engine/SRptTemplate.h"

#include <memory>
#include <vector>

namespace ISReport {

class CRptReportImpl : public CRptReportI {
public:
    // presenter may be empty: a run then fails with E_UNEXPECTED.
    explicit CRptReportImpl(CReportPresenterPtr presenter) : m_presenter(std::move(presenter)) {}

    void SetOwnerWindow(std::uintptr_t window) override { m_owner = window; }
    std::uintptr_t GetOwnerWindow() const override { return m_owner; }
    HRESULT LoadFromFile(const std::wstring& path) override;
    HRESULT FindObject(const std::wstring& name, CRptObjectPtr& object) override;
    HRESULT SelectDataSet(bool select, const CRptUserDataSetPtr& dataSet) override;
    HRESULT ShowReport() override;
    HRESULT GetReportOptions(SRptReportOptions& options) override;
    HRESULT GetVariable(const std::wstring& name, VARIANT& value) override;

    std::size_t GetDataSetCount() const { return m_dataSets.size(); }
    // Renders the loaded report into the sink (what ShowReport puts into its file).
    HRESULT Render(CReportSinkI& sink);

private:
    bool IsRegistered(const CRptDataSetPtr& dataSet) const;

    CReportPresenterPtr m_presenter;
    std::uintptr_t m_owner = 0;
    bool m_loaded = false;
    SRptTemplate m_template;
    std::vector<std::shared_ptr<CRptBandImpl>> m_bands;
    std::vector<CRptUserDataSetPtr> m_dataSets;
};

} // namespace ISReport
