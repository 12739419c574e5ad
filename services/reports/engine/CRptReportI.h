#pragma once
// A report of the program's report engine: a template loaded from a file, the data sets
// registered with it, and the run that renders it and hands the document to the presenter.

#include "services/reports/engine/CRptObjectI.h"
#include "services/reports/engine/CRptUserDataSetI.h"

#include "platform/win/Variant.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ISReport {

// The report information of a template.
struct SRptReportOptions {
    std::wstring name;
    std::wstring description;
    std::wstring author;
    LONG versionMajor = 0;
    LONG versionMinor = 0;
};

class CRptReportI {
public:
    virtual ~CRptReportI() = default;
    // 0 clears it.
    virtual void SetOwnerWindow(std::uintptr_t window) = 0;
    virtual std::uintptr_t GetOwnerWindow() const = 0;
    // Replaces what was loaded; on failure the report is left empty.
    virtual HRESULT LoadFromFile(const std::wstring& path) = 0;
    // S_OK with the object, or S_OK with an empty pointer when the report has none of that
    // name (compared exactly).
    virtual HRESULT FindObject(const std::wstring& name, CRptObjectPtr& object) = 0;
    // Registers (select) or unregisters a data set; only registered data sets give rows.
    virtual HRESULT SelectDataSet(bool select, const CRptUserDataSetPtr& dataSet) = 0;
    virtual HRESULT ShowReport() = 0;
    virtual HRESULT GetReportOptions(SRptReportOptions& options) = 0;
    // The variable's value as text (VT_BSTR); E_INVALIDARG when the report has none.
    virtual HRESULT GetVariable(const std::wstring& name, VARIANT& value) = 0;
};

using CRptReportPtr = std::shared_ptr<CRptReportI>;

} // namespace ISReport
