#pragma once
// Renders a loaded report as one self-contained UTF-8 HTML document (inline CSS, one table
// row per row of a data band's data set), written to the sink piece by piece as the rows
// are read, so that memory stays flat whatever the number of rows. Every text and value is
// HTML-escaped; the web-link hyperlink field becomes a link only for http, https, ftp and
// mailto addresses.

#include "services/reports/engine/CRptBandImpl.h"
#include "services/reports/engine/CReportSinkI.h"

#include <memory>
#include <string>
#include <vector>

namespace ISReport {

// The computed field whose cells are links, and the attribute that holds their address.
inline constexpr const wchar_t* kRptHyperlinkField = L"RptFldCustWLinkHyperlink";
inline constexpr const wchar_t* kRptHyperlinkUrlField = L"WLnkURL";

class CRptHtmlRenderer {
public:
    explicit CRptHtmlRenderer(CReportSinkI& sink) : m_sink(sink) {}

    // A data band repeats over its data set only when isRegistered says so; otherwise it
    // has no rows. The first failure of the sink or of moving through the rows is returned.
    template <typename IsRegistered>
    HRESULT Render(const SRptReportOptions& options, const std::vector<std::shared_ptr<CRptBandImpl>>& bands,
                   IsRegistered&& isRegistered)
    {
        HRESULT hr = Begin(options);
        for (const auto& band : bands) {
            if (FAILED(hr))
                return hr;
            const CRptDataSetPtr dataSet = band->GetDataSet();
            hr = RenderBand(band->Definition(), dataSet && isRegistered(dataSet) ? dataSet.get() : nullptr);
        }
        return FAILED(hr) ? hr : End();
    }

    // What a value shows as in a cell: texts as they are, numbers in decimal, dates as
    // "YYYY-MM-DD hh:mm:ss", flags as "Yes" / "No", nothing for a null or empty value.
    static std::wstring ValueText(const VARIANT& value);
    // Appends text to out as UTF-8 with &, <, >, " and ' escaped (a character that cannot
    // stand in UTF-8 becomes U+FFFD).
    static void AppendEscaped(std::string& out, std::wstring_view text);
    // Whether an address may be a link target: it starts with one of the link schemes.
    static bool IsLinkableUrl(const std::wstring& url);

private:
    HRESULT Begin(const SRptReportOptions& options);
    HRESULT End();
    HRESULT RenderBand(const SRptBandDef& band, CRptDataSetI* dataSet);
    HRESULT RenderRows(const SRptBandDef& band, CRptDataSetI& dataSet);
    void AppendCell(const SRptColumn& column, CRptDataSetI& dataSet);

    CReportSinkI& m_sink;
    std::string m_row;
    VARIANT m_value;
};

} // namespace ISReport
