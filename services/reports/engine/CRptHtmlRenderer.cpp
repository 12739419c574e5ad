/*
 * Turns bands and the rows of their data sets into HTML text and passes it to the sink in order.
 * Render writes the head, then one block per band, then the end; a data band becomes a table whose
 * rows are read, built in m_row and written one at a time. m_row and m_value are reused from cell
 * to cell, so one renderer serves one run at a time. Sink failures stop the run, whereas a field
 * that cannot be read only leaves its cell empty.
 */
#include "services/reports/engine/CRptHtmlRenderer.h"

#include "core/text/CVQUrl.h"

#include "platform/win/StrConv.h"
#include "platform/win/TimeConv.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cwctype>

namespace ISReport {

namespace {

constexpr std::string_view kStyle =
    "body{font-family:sans-serif;font-size:10pt;color:#000;margin:1em}"
    "h1{font-size:16pt;margin:0 0 0.5em 0}"
    "p.summary{margin:0.5em 0 0 0}"
    "table{border-collapse:collapse;width:100%}"
    "th{background:#dde4ee;text-align:left;border:1px solid #99a;padding:2px 4px}"
    "td{border:1px solid #bbc;padding:2px 4px;vertical-align:top}";

template <typename T>
std::string_view Digits(T value, std::array<char, 32>& buffer)
{
    // 32 characters hold any 64-bit integer and the shortest form of a double, so the result's
    // error code needs no test.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string_view(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
}

template <typename T>
std::wstring Decimal(T value)
{
    std::array<char, 32> buffer{};
    const std::string_view digits = Digits(value, buffer);
    return std::wstring(digits.begin(), digits.end());
}

// Numbers go straight into the row: their digits need no escaping.
bool AppendNumber(std::string& out, const VARIANT& value)
{
    std::array<char, 32> buffer{};
    switch (value.vt) {
    case VT_UI1: out += Digits(unsigned{value.bVal}, buffer); return true;
    case VT_UI2: out += Digits(unsigned{value.uiVal}, buffer); return true;
    case VT_UI4: out += Digits(value.ulVal, buffer); return true;
    case VT_UI8: out += Digits(value.ullVal, buffer); return true;
    case VT_I4: out += Digits(value.lVal, buffer); return true;
    case VT_I8: out += Digits(value.llVal, buffer); return true;
    default: return false;
    }
}

std::wstring DateText(DATE date)
{
    SYSTEMTIME st;
    // A date that cannot be converted gives an empty text. The day number 45292.5, for example,
    // shows as 2024-01-01 12:00:00.
    if (!qbwin::VariantTimeToSystemTime(date, st))
        return {};
    wchar_t text[32];
    std::swprintf(text, 32, L"%04u-%02u-%02u %02u:%02u:%02u", unsigned{st.wYear}, unsigned{st.wMonth},
                  unsigned{st.wDay}, unsigned{st.wHour}, unsigned{st.wMinute}, unsigned{st.wSecond});
    return text;
}

} // namespace

void CRptHtmlRenderer::AppendEscaped(std::string& out, std::wstring_view text)
{
    out.reserve(out.size() + text.size());
    std::size_t plain = 0; // start of the run of plain ASCII not yet written
    const auto flush = [&](std::size_t end) {
        if (end <= plain)
            return;
        const std::size_t at = out.size();
        out.resize(at + (end - plain));
        char* to = out.data() + at;
        for (std::size_t i = plain; i < end; ++i)
            *to++ = static_cast<char>(text[i]);
    };
    // Plain characters are only passed over, then copied in one go when a special one turns up.
    // For "a&b" the "a" is flushed at index 1, plain moves to 2, the entity is added and the last
    // flush writes "b".
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<char32_t>(text[i]);
        if (c > 0 && c < 0x80 && c != U'&' && c != U'<' && c != U'>' && c != U'"' && c != U'\'')
            continue;
        flush(i);
        plain = i + 1;
        switch (c) {
        case U'&': out += "&amp;"; break;
        case U'<': out += "&lt;"; break;
        case U'>': out += "&gt;"; break;
        case U'"': out += "&quot;"; break;
        case U'\'': out += "&#39;"; break;
        default:
            // Characters beyond ASCII go out as UTF-8 rather than as entities; zero also lands
            // here, as the test above leaves it out of the plain run.
            if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
                qbwin::AppendUtf8(out, 0xFFFD);
            else
                qbwin::AppendUtf8(out, c);
        }
    }
    flush(text.size());
}

std::wstring CRptHtmlRenderer::ValueText(const VARIANT& value)
{
    switch (value.vt) {
    case VT_BSTR: return value.bstrVal;
    case VT_UI1: return Decimal(unsigned{value.bVal});
    case VT_UI2: return Decimal(unsigned{value.uiVal});
    case VT_UI4: return Decimal(value.ulVal);
    case VT_UI8: return Decimal(value.ullVal);
    case VT_I4: return Decimal(value.lVal);
    case VT_I8: return Decimal(value.llVal);
    case VT_R8: return Decimal(value.dblVal);
    case VT_BOOL: return value.boolVal != VARIANT_FALSE ? L"Yes" : L"No";
    case VT_DATE: return DateText(value.date);
    default: return {};
    }
}

bool CRptHtmlRenderer::IsLinkableUrl(const std::wstring& url)
{
    // The scheme must open the text: a browser drops leading blanks and control
    // characters, so "  javascript:" is no "http" address either way.
    static constexpr std::array<std::wstring_view, 4> kSchemes = {L"http", L"https", L"ftp", L"mailto"};
    const std::size_t colon = url.find(L':');
    if (colon == std::wstring::npos || colon == 0)
        return false;
    std::wstring scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        const wchar_t c = url[i];
        if (!((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z')))
            return false;
        scheme += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
    for (const std::wstring_view known : kSchemes)
        if (scheme == known)
            return true;
    return false;
}

HRESULT CRptHtmlRenderer::Begin(const SRptReportOptions& options)
{
    std::string head = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    AppendEscaped(head, options.name);
    head += "</title>\n<style>";
    head += kStyle;
    head += "</style>\n</head>\n<body>\n";
    return m_sink.Write(head);
}

HRESULT CRptHtmlRenderer::End() { return m_sink.Write("</body>\n</html>\n"); }

HRESULT CRptHtmlRenderer::RenderBand(const SRptBandDef& band, CRptDataSetI* dataSet)
{
    std::string text;
    switch (band.kind) {
    case ERptBandKind::Title:
        text = "<h1>";
        AppendEscaped(text, band.text);
        text += "</h1>\n";
        return m_sink.Write(text);
    case ERptBandKind::Summary:
        text = "<p class=\"summary\">";
        AppendEscaped(text, band.text);
        text += "</p>\n";
        return m_sink.Write(text);
    case ERptBandKind::Data:
        break;
    }
    text = "<table>\n<thead><tr>";
    for (const SRptColumn& column : band.columns) {
        text += "<th>";
        AppendEscaped(text, column.caption);
        text += "</th>";
    }
    text += "</tr></thead>\n<tbody>\n";
    // The table's head is written before any row is read, so a band without a data set still shows
    // its captions over an empty body.
    HRESULT hr = m_sink.Write(text);
    if (SUCCEEDED(hr) && dataSet)
        hr = RenderRows(band, *dataSet);
    return FAILED(hr) ? hr : m_sink.Write("</tbody>\n</table>\n");
}

HRESULT CRptHtmlRenderer::RenderRows(const SRptBandDef& band, CRptDataSetI& dataSet)
{
    HRESULT hr = dataSet.First();
    // A failure together with Eof means there are no rows, not an error; a failure while a row is
    // still current ends the run.
    if (FAILED(hr) && !dataSet.Eof())
        return hr;
    while (!dataSet.Eof()) {
        m_row.assign("<tr>");
        for (const SRptColumn& column : band.columns)
            AppendCell(column, dataSet);
        m_row += "</tr>\n";
        hr = m_sink.Write(m_row);
        if (FAILED(hr))
            return hr;
        hr = dataSet.Next();
        // Without this test, a Next that fails and stays on its row would write that row again and
        // again.
        if (FAILED(hr) && !dataSet.Eof())
            return hr;
    }
    return S_OK;
}

void CRptHtmlRenderer::AppendCell(const SRptColumn& column, CRptDataSetI& dataSet)
{
    m_row += "<td>";
    // The value comes from kRptHyperlinkUrlField, not from the column's own field; a failure,
    // another type or an empty text leaves the cell empty.
    if (column.field == kRptHyperlinkField) {
        // The address itself, its password masked as every shown address has it.
        if (SUCCEEDED(dataSet.GetValue(kRptHyperlinkUrlField, m_value)) && m_value.vt == VT_BSTR &&
            !m_value.bstrVal.empty()) {
            const std::wstring url = MaskUrlPassword(m_value.bstrVal);
            // The check runs on the masked text, the same one that goes into the link and the
            // cell. Any other address still shows, but as plain text.
            if (IsLinkableUrl(url)) {
                m_row += "<a href=\"";
                AppendEscaped(m_row, url);
                m_row += "\">";
                AppendEscaped(m_row, url);
                m_row += "</a>";
            } else {
                AppendEscaped(m_row, url);
            }
        }
    } else if (SUCCEEDED(dataSet.GetValue(column.field, m_value))) {
        // Texts and whole numbers go straight into the row without a temporary string; doubles,
        // flags and dates take the way through ValueText.
        if (m_value.vt == VT_BSTR)
            AppendEscaped(m_row, m_value.bstrVal);
        else if (!AppendNumber(m_row, m_value))
            AppendEscaped(m_row, ValueText(m_value));
    }
    m_row += "</td>";
}

} // namespace ISReport
