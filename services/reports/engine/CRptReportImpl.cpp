/*
 * Keeps a loaded template, its bands and the registered data sets, and renders them to a temporary
 * file for the presenter. LoadFromFile must succeed before Render, ShowReport or GetReportOptions,
 * which otherwise return E_UNEXPECTED. Data bands are found by name and bound to data sets, which
 * must also be registered here; a bound set that is not registered gives no rows.
 */
#include "services/reports/engine/CRptReportImpl.h"

#include "services/reports/engine/CReportFileSink.h"
#include "services/reports/engine/CRptHtmlRenderer.h"
#include "services/reports/engine/ReportEngineGuids.h"
#include "services/reports/engine/RptTemplateReader.h"

#include "core/files/VQPathHelpers.h"

#include "platform/win/StrConv.h"

#include <algorithm>
#include <filesystem>

namespace ISReport {

HRESULT CRptReportImpl::LoadFromFile(const std::wstring& path)
{
    m_loaded = false;
    m_template = SRptTemplate{};
    m_bands.clear();
    SRptTemplate read;
    const HRESULT hr = ReadReportTemplateFile(path, read);
    if (FAILED(hr))
        return hr;
    m_template = std::move(read);
    // Registrations in m_dataSets outlast a load, but bindings do not: the bands are made anew, so
    // data sets must be bound again.
    for (const SRptBandDef& band : m_template.bands)
        m_bands.push_back(std::make_shared<CRptBandImpl>(band));
    m_loaded = true;
    return S_OK;
}

HRESULT CRptReportImpl::FindObject(const std::wstring& name, CRptObjectPtr& object)
{
    object.reset();
    for (const auto& band : m_bands) {
        // With duplicate names the first band in template order wins.
        if (band->GetName() == name) {
            object = band;
            break;
        }
    }
    return S_OK;
}

HRESULT CRptReportImpl::SelectDataSet(bool select, const CRptUserDataSetPtr& dataSet)
{
    if (!dataSet)
        return E_POINTER;
    const auto found = std::find(m_dataSets.begin(), m_dataSets.end(), dataSet);
    if (select && found == m_dataSets.end())
        m_dataSets.push_back(dataSet);
    else if (!select && found != m_dataSets.end())
        m_dataSets.erase(found);
    return S_OK;
}

bool CRptReportImpl::IsRegistered(const CRptDataSetPtr& dataSet) const
{
    for (const CRptUserDataSetPtr& registered : m_dataSets) {
        // Bands hold the CRptDataSetI side of a data set, so the registered one is asked for the
        // same interface before the pointers are compared.
        const auto asDataSet = VQQueryInterface<CRptDataSetI>(registered, IID_CRptDataSetI);
        if (asDataSet == dataSet)
            return true;
    }
    return false;
}

HRESULT CRptReportImpl::Render(CReportSinkI& sink)
{
    if (!m_loaded)
        return E_UNEXPECTED;
    CRptHtmlRenderer renderer(sink);
    return renderer.Render(m_template.options, m_bands,
                           [this](const CRptDataSetPtr& dataSet) { return IsRegistered(dataSet); });
}

HRESULT CRptReportImpl::ShowReport()
{
    if (!m_loaded || !m_presenter)
        return E_UNEXPECTED;
    std::wstring path;
    HRESULT hr = MakeTempPath(L"", L"qbreport", L".html", path);
    if (FAILED(hr))
        return hr;
    CReportFileSink sink;
    hr = sink.Open(path);
    if (SUCCEEDED(hr))
        hr = Render(sink);
    // Closed before Present, so that the buffered rest is in the file when it is read. Close runs
    // after a failed render too, but its result counts only if nothing failed earlier.
    const HRESULT closed = sink.Close();
    if (SUCCEEDED(hr))
        hr = closed;
    if (SUCCEEDED(hr))
        hr = m_presenter->Present(path, m_template.options.name, m_owner);
    // Removed on failure as well; an error here is dropped so that it cannot hide the report's own
    // result.
    std::error_code ignored;
    std::filesystem::remove(qbwin::WideToUtf8(path), ignored);
    return hr;
}

HRESULT CRptReportImpl::GetReportOptions(SRptReportOptions& options)
{
    if (!m_loaded)
        return E_UNEXPECTED;
    options = m_template.options;
    return S_OK;
}

HRESULT CRptReportImpl::GetVariable(const std::wstring& name, VARIANT& value)
{
    for (const auto& [variable, text] : m_template.variables) {
        if (variable == name) {
            value = qbwin::MakeVariantBstr(text);
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

} // namespace ISReport
