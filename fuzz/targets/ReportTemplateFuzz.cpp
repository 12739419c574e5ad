// Report template files: what parses is written back as template XML and must read to the
// same template; the report loaded from the bytes renders as well-formed UTF-8 in which no
// text of the template opens an element.

#include "fuzz/support/FuzzSupport.h"
#include "platform/win/StrConv.h"
#include "testsupport/services/CReportStringSink.h"
#include "services/reports/engine/CRptReportImpl.h"
#include "services/reports/engine/RptTemplateReader.h"

#include <string>

namespace {

using namespace ISReport;

// Builds the template XML in a fixed order: info, variables, then bands in their own order. Each
// text passes through XmlEscaped, so a name holding a quote or an angle bracket stays a value and
// cannot end the attribute or open an element.
std::string Write(const SRptTemplate& t)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report>";
    xml += "<info title=\"" + qbfuzz::XmlEscaped(t.options.name) + "\" description=\"" + qbfuzz::XmlEscaped(t.options.description) +
           "\" author=\"" + qbfuzz::XmlEscaped(t.options.author) + "\" versionMajor=\"" + std::to_string(t.options.versionMajor) +
           "\" versionMinor=\"" + std::to_string(t.options.versionMinor) + "\"/>";
    for (const auto& [name, value] : t.variables)
        xml += "<variable name=\"" + qbfuzz::XmlEscaped(name) + "\" value=\"" + qbfuzz::XmlEscaped(value) + "\"/>";
    for (const SRptBandDef& band : t.bands) {
        const char* tag = band.kind == ERptBandKind::Data ? "data" : band.kind == ERptBandKind::Title ? "title" : "summary";
        xml += std::string("<") + tag + " name=\"" + qbfuzz::XmlEscaped(band.name) + "\">";
        // A data band is written with its columns only and the other kinds with their text only. A
        // parse that filled the other member as well would lose it here, and Same would then
        // report the difference.
        if (band.kind == ERptBandKind::Data) {
            for (const SRptColumn& column : band.columns)
                xml += "<column caption=\"" + qbfuzz::XmlEscaped(column.caption) + "\" field=\"" + qbfuzz::XmlEscaped(column.field) + "\"/>";
        } else {
            xml += qbfuzz::XmlEscaped(band.text);
        }
        xml += std::string("</") + tag + ">";
    }
    return xml + "</report>\n";
}

// Compares member by member. The band and column counts are compared before the loops, so an index
// valid in one template is valid in the other.
bool Same(const SRptTemplate& a, const SRptTemplate& b)
{
    if (a.options.name != b.options.name || a.options.description != b.options.description ||
        a.options.author != b.options.author || a.options.versionMajor != b.options.versionMajor ||
        a.options.versionMinor != b.options.versionMinor || a.variables != b.variables ||
        a.bands.size() != b.bands.size())
        return false;
    for (std::size_t i = 0; i < a.bands.size(); ++i) {
        const SRptBandDef& x = a.bands[i];
        const SRptBandDef& y = b.bands[i];
        if (x.kind != y.kind || x.name != y.name || x.text != y.text || x.columns.size() != y.columns.size())
            return false;
        for (std::size_t c = 0; c < x.columns.size(); ++c)
            if (x.columns[c].caption != y.columns[c].caption || x.columns[c].field != y.columns[c].field)
                return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SRptTemplate read;
    if (FAILED(ParseReportTemplate(data, size, read)))
        return 0;
    QB_FUZZ_CHECK(read.bands.size() <= kMaxReportBands);
    const std::string written = Write(read);
    SRptTemplate again;
    // Stricter than SUCCEEDED: a success code other than S_OK fails too, because the XML comes
    // from Write and leaves nothing to excuse.
    QB_FUZZ_CHECK(ParseReportTemplate(written.data(), written.size(), again) == S_OK);
    QB_FUZZ_CHECK(Same(read, again));

    qbfuzz::CMemoryFile file;
    // The file holds the input bytes, not the rewritten XML. They have already parsed above, so
    // loading them must succeed as well.
    file.Set(data, size);
    CRptReportImpl report(nullptr);
    QB_FUZZ_CHECK(report.LoadFromFile(file.Path()) == S_OK);
    CReportStringSink sink;
    QB_FUZZ_CHECK(report.Render(sink) == S_OK);
    QB_FUZZ_CHECK(qbwin::IsValidUtf8(sink.Text()));
    // Elements of the document only: head, style, heading, table parts and summary.
    std::size_t opened = 0;
    // Counts every '<' in the output, those of end tags included. Text from the template that
    // reached the output unescaped would raise the count.
    for (std::size_t at = sink.Text().find('<'); at != std::string::npos; at = sink.Text().find('<', at + 1))
        ++opened;
    std::size_t expected = 12; // seven elements opened in head and body, five ended
    // A data band adds 8 plus 2 for each column, a title or summary band adds 2. For the
    // "audio.xml" seed that makes 12 + 2 + (8 + 2 * 2) + 2 = 28.
    for (const SRptBandDef& band : read.bands)
        expected += band.kind == ERptBandKind::Data ? 8 + 2 * band.columns.size() : 2;
    QB_FUZZ_CHECK(opened == expected);
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    SRptTemplate t;
    t.options = {L"Audio & tracks", L"Tags <of> files", L"Quillbrook", 1, 0};
    t.variables = {{L"QB_PreferredItemsGroup", L"Audio tracks"}};
    t.bands.push_back({ERptBandKind::Title, L"ReportTitle1", L"Audio \"tracks\"\n", {}});
    t.bands.push_back({ERptBandKind::Data, L"MasterData1", L"", {{L"Title", L"MpTitle"}, {L"Size", L"FileSize"}}});
    t.bands.push_back({ERptBandKind::Summary, L"ReportSummary1", L"End", {}});
    sink.Add("audio.xml", Write(t));
    t.variables.clear();
    // Keeps just the title band, so this seed has no variables, no columns and an empty name.
    t.bands.resize(1);
    t.options.name.clear();
    sink.Add("untitled.xml", Write(t));
}
