/*
 * Turns template XML into an SRptTemplate in one pass of a SAX parse. ReadReportTemplateFile loads
 * the bytes and hands them to ParseReportTemplate, which runs CTemplateHandler over them. The
 * handler tracks its place by element depth and two flags, and fills the template as elements
 * arrive. A broken rule is thrown as CTemplateError, kept as text by Guarded, and stored by Refuse
 * once the parse has stopped. The caller gets a filled template only on success, and an empty one
 * otherwise.
 */
#include "services/reports/engine/RptTemplateReader.h"

#include "core/errors/VQError.h"
#include "core/files/VQFileHelpers.h"
#include "core/xml/CFactory3Impl.h"

#include <cwctype>
#include <limits>
#include <memory>

namespace ISReport {

namespace {

using DORAVOD::CSAXAttributesI;

// Thrown by the handler's steps and the helpers below, and caught only in Guarded. The text is a
// bare clause without a full stop, because Refuse puts it inside a sentence.
class CTemplateError {
public:
    explicit CTemplateError(std::wstring text) : m_text(std::move(text)) {}
    const std::wstring& Text() const { return m_text; }

private:
    std::wstring m_text;
};

// A failed lookup counts as a missing attribute: a required one throws, an optional one gives
// empty text.
std::wstring Attr(const std::shared_ptr<CSAXAttributesI>& attributes, const wchar_t* name, bool required)
{
    std::wstring value;
    if (attributes && SUCCEEDED(attributes->GetValueFromQName(name, value)))
        return value;
    if (required)
        throw CTemplateError(std::wstring(L"the attribute \"") + name + L"\" is missing");
    return {};
}

// A version part: decimal digits only, at most 9 of them.
LONG VersionPart(const std::wstring& text)
{
    // An absent version attribute arrives here as empty text and so counts as 0.
    if (text.empty())
        return 0;
    // Nine digits give at most 999999999, which fits a 32-bit LONG, so the sum below cannot
    // overflow. The limit counts characters, so leading zeros use it up too.
    if (text.size() > 9)
        throw CTemplateError(L"a version number is too large");
    LONG value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9')
            throw CTemplateError(L"a version number is not a number");
        // For "12" the value goes 0, 1, 12. A sign, a space or a dot has been refused just above.
        value = value * 10 + (c - L'0');
    }
    return value;
}

// Holds a reference to the template it fills, which must outlive the parse. After an error that
// template may be half filled, so its owner must drop it.
class CTemplateHandler : public DORAVOD::CSAXContentHandlerI {
public:
    explicit CTemplateHandler(SRptTemplate& result) : m_result(result) {}

    HRESULT StartElement(const std::wstring&, const std::wstring&, const std::wstring& qName,
                         const std::shared_ptr<CSAXAttributesI>& attributes) override
    {
        return Guarded([&] { Start(qName, attributes); });
    }

    HRESULT EndElement(const std::wstring&, const std::wstring&, const std::wstring&) override
    {
        // Depth 2 means that a section directly under the root is closing. The end of a column
        // comes at depth 3 and leaves the flags set, so further columns can follow in the same
        // band.
        if (m_depth == 2) {
            m_inData = false;
            m_inText = false;
        }
        --m_depth;
        return S_OK;
    }

    HRESULT Characters(const std::wstring& text) override
    {
        return Guarded([&] { Text(text); });
    }

    bool SawRoot() const { return m_sawRoot; }
    // Why the parse was stopped; empty when the handler did not stop it.
    const std::wstring& Error() const { return m_error; }

private:
    // The reader turns a thrown error into a bare E_FAIL: keep the reason here.
    template <typename F>
    HRESULT Guarded(F&& step)
    {
        // Only CTemplateError is caught here. The failure code returned is what asks the reader to
        // stop.
        try {
            step();
            return S_OK;
        } catch (const CTemplateError& error) {
            m_error = error.Text();
            return VQ_E_REPORT_TEMPLATE_INVALID;
        }
    }

    void Start(const std::wstring& qName, const std::shared_ptr<CSAXAttributesI>& attributes)
    {
        // Counted before any check, so the root is depth 1, a section 2 and a column 3. EndElement
        // counts down only after it has used the depth.
        ++m_depth;
        if (m_depth == 1) {
            if (qName != L"report")
                throw CTemplateError(L"the document is not a report template");
            m_sawRoot = true;
        } else if (m_depth == 2) {
            StartSection(qName, attributes);
        } else if (m_depth == 3 && m_inData && qName == L"column") {
            // m_inData is set only after a band has been added, so back() is the open data band.
            auto& columns = m_result.bands.back().columns;
            if (columns.size() >= kMaxReportColumns)
                throw CTemplateError(L"a data band has too many columns");
            columns.push_back({Attr(attributes, L"caption", false), Attr(attributes, L"field", true)});
        } else {
            throw CTemplateError(L"the element \"" + qName + L"\" is not expected here");
        }
    }

    void Text(const std::wstring& text)
    {
        // A parser may deliver one run of text in several calls, so the pieces are appended. White
        // space inside a title or summary is kept as written.
        if (m_depth == 2 && m_inText) {
            m_result.bands.back().text += text;
            return;
        }
        // Elsewhere only white space may stand, which lets a template be indented between its
        // elements.
        for (const wchar_t c : text)
            if (!std::iswspace(static_cast<wint_t>(c)))
                throw CTemplateError(L"text stands where none is expected");
    }

    void StartSection(const std::wstring& qName, const std::shared_ptr<CSAXAttributesI>& attributes)
    {
        if (qName == L"info") {
            // A repeated info element replaces all five values, and attributes it lacks become
            // empty or 0.
            SRptReportOptions& options = m_result.options;
            options.name = Attr(attributes, L"title", false);
            options.description = Attr(attributes, L"description", false);
            options.author = Attr(attributes, L"author", false);
            options.versionMajor = VersionPart(Attr(attributes, L"versionMajor", false));
            options.versionMinor = VersionPart(Attr(attributes, L"versionMinor", false));
        } else if (qName == L"variable") {
            if (m_result.variables.size() >= kMaxReportVariables)
                throw CTemplateError(L"the template has too many variables");
            std::wstring name = Attr(attributes, L"name", true);
            m_result.variables.emplace_back(std::move(name), Attr(attributes, L"value", false));
        } else if (qName == L"title" || qName == L"summary" || qName == L"data") {
            // Tested before adding, so 64 bands pass and the 65th is refused. The cap covers
            // title, summary and data bands together.
            if (m_result.bands.size() >= kMaxReportBands)
                throw CTemplateError(L"the template has too many bands");
            SRptBandDef band;
            band.kind = qName == L"data" ? ERptBandKind::Data
                        : qName == L"title" ? ERptBandKind::Title
                                            : ERptBandKind::Summary;
            // Only a data band must carry a name; a title or summary without one gets an empty
            // name.
            band.name = Attr(attributes, L"name", band.kind == ERptBandKind::Data);
            m_result.bands.push_back(std::move(band));
            // Just one of the two flags is set while a band is open: a data band takes columns,
            // the other kinds take text.
            m_inData = qName == L"data";
            m_inText = !m_inData;
        } else {
            throw CTemplateError(L"the element \"" + qName + L"\" is not expected here");
        }
    }

    SRptTemplate& m_result;
    int m_depth = 0;
    bool m_sawRoot = false;
    bool m_inData = false;
    bool m_inText = false;
    std::wstring m_error;
};

HRESULT Refuse(HRESULT code, const std::wstring& reason)
{
    return CVQErrorGlobal::Store(CVQError(code, L"The report template cannot be read: " + reason + L"."));
}

} // namespace

HRESULT ParseReportTemplate(const void* buffer, std::size_t length, SRptTemplate& result)
{
    result = SRptTemplate{};
    if (length > kMaxReportTemplateBytes)
        return Refuse(VQ_E_REPORT_TEMPLATE_TOO_LARGE, L"the file is too large");
    // Parsed into a local template, so a refusal halfway never shows the caller part of one.
    SRptTemplate read;
    auto handler = std::make_shared<CTemplateHandler>(read);
    std::shared_ptr<DORAVOD::CSAXXMLReaderI> reader;
    DORAVOD::CFactory3Impl factory;
    HRESULT hr = factory.CreateSAXXMLReader(reader);
    if (FAILED(hr))
        return hr;
    reader->SetContentHandler(handler);
    hr = reader->ParseBuffer(buffer, length);
    // The handler's own reason goes first: its refusal also makes the parse fail, and the general
    // message below would hide it.
    if (!handler->Error().empty())
        return Refuse(VQ_E_REPORT_TEMPLATE_INVALID, handler->Error());
    if (FAILED(hr) || !handler->SawRoot())
        return Refuse(VQ_E_REPORT_TEMPLATE_INVALID, L"the document is not a report template");
    result = std::move(read);
    return S_OK;
}

HRESULT ReadReportTemplateFile(const std::wstring& path, SRptTemplate& result)
{
    // Cleared here as well, because the failures below return before ParseReportTemplate would do
    // it.
    result = SRptTemplate{};
    std::shared_ptr<CVQFileI> file;
    HRESULT hr = OpenFSFileForRead(path, file);
    if (FAILED(hr))
        return hr;
    LONGLONG size = 0;
    hr = file->GetSize(size);
    if (FAILED(hr))
        return hr;
    // Checked before the buffer is allocated. It also keeps the size within the DWORD that Read
    // takes: 1048576 bytes pass, one more is refused.
    if (size < 0 || static_cast<unsigned long long>(size) > kMaxReportTemplateBytes)
        return Refuse(VQ_E_REPORT_TEMPLATE_TOO_LARGE, L"the file is too large");
    std::string bytes(static_cast<std::size_t>(size), '\0');
    DWORD read = 0;
    if (size > 0) {
        hr = file->Read(bytes.data(), static_cast<DWORD>(size), &read);
        if (FAILED(hr))
            return hr;
        // A read may return fewer bytes than asked for; without the cut, the zero bytes left at
        // the end would reach the parser.
        bytes.resize(read);
    }
    return ParseReportTemplate(bytes.data(), bytes.size(), result);
}

} // namespace ISReport
