// The catalogue exchange file: exporting a catalogue of 100,000 items (1,000 folders of 99
// files, each with its scan data) and importing the file into a new catalogue, against
// libxml2's own text writer writing the same document from memory and its SAX parser
// reading it (with the base64 values decoded). Each catalogue figure should stay within
// twice libxml2's. "peak_MiB" is how far the process's peak memory rose during one run:
// it must not grow with the catalogue (compare the sizes; the smaller is a tenth).
//
// QB_BENCH_XML_ITEMS sets the larger size (default 100000).

#include "bench/support/BenchFolderCatalog.h"
#include "core/xml/VQXmlDataTypes.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/walkers/CVQHorISTreeWalkerImpl.h"
#include "platform/win/StrConv.h"
#include "services/exchange/xml/CatalogXMLExport.h"
#include "services/exchange/xml/CatalogXMLImport.h"
#include "testsupport/catalog/ItemCatalogFixture.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/xmlwriter.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

// Builds a test catalogue once per size, exports it to a file and copies its items into plain
// records; four benchmarks then share that cached source. The exporter and libxml2's text writer
// write the same items to one temporary output path, and the importer and a SAX parse read the
// source file. Source() does the costly preparation on first use, before the timing loops start.
// Failed steps go through Check, and main empties the cache before it shuts the benchmark library
// down.
void Check(bool ok, const char* what)
{
    qbbench::Require(ok, what);
}

std::int64_t Items()
{
    return qbbench::XmlBenchItems();
}

// Peak memory of the process from here on: the high-water mark is reset to what is in use.
class CPeakMemory {
public:
    // The resident size is read in the initialiser, before the mark is reset. Writing 5 to
    // clear_refs sets VmHWM back to the current resident size, and the temporary stream closes at
    // the end of the statement, so the reset is done before the measured work begins. Create the
    // object right before that work.
    CPeakMemory() : m_start(Read("VmRSS:"))
    {
        std::ofstream("/proc/self/clear_refs") << "5";
    }
    // How far the peak rose above the start, in MiB.
    double RiseMiB() const { return static_cast<double>(Read("VmHWM:") - m_start) / 1024.0; }

private:
    static long Read(const std::string& key)
    {
        // The kernel gives these values in kB, as in "VmHWM:   2048 kB": strtol skips the blanks
        // after the key and stops at the unit, giving 2048, which RiseMiB turns into 2 MiB. A key
        // that isn't found gives 0.
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind(key, 0) == 0)
                return std::strtol(line.c_str() + key.size(), nullptr, 10);
        return 0;
    }
    long m_start;
};

// One item of the document as libxml2's writer gets it.
struct SRecord {
    std::string id, parent, accCode;
    std::vector<std::pair<std::string, std::string>> drivers;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> attrs; // empty bytes: null
    // Runs parallel to attrs: entry i belongs to attribute i, and the writer goes by this flag,
    // not by the number of bytes. Both lists must grow together.
    std::vector<bool> nulls;
};

// A saved catalogue of n items and its exchange file, made once per size.
struct SSource {
    ItemCatalogFixture f;
    std::filesystem::path file;
    std::vector<SRecord> records;

    // The order matters: the catalogue is filled first, then exported, then read back into
    // records, so the file and the records describe the same items. The size and process id in the
    // name keep the files of different sizes and of parallel runs apart.
    explicit SSource(std::int64_t n)
    {
        qbbench::MakeFolderCatalog(f, n);
        file = std::filesystem::temp_directory_path() /
               ("qb_bench_catxml_" + std::to_string(n) + "_" + std::to_string(getpid()) + ".xml");
        Check(ExportCatalogXML(qbwin::Utf8ToWide(file.string()), f.Catalog()) == S_OK, "export");
        Collect();
    }
    ~SSource() { std::filesystem::remove(file); }

    // Copies what the text writer needs out of the catalogue, so that its benchmark reads plain
    // memory and pays nothing for catalogue access. The root is recorded first, then the items the
    // walker returns until it gives an empty pointer.
    void Collect()
    {
        const auto add = [&](const CVQISPtr& item) {
            SRecord r;
            r.id = std::to_string(item->GetID());
            r.parent = std::to_string(item->GetParentID());
            r.accCode = item->GetAccCode() ? qbwin::WideToUtf8(item->GetAccCode()) : std::string();
            // The version is fixed text here, not a value read from the driver.
            for (const auto& d : item->GetISPDs())
                r.drivers.emplace_back(qbwin::WideToUtf8(d->GetName()), "1.0");
            std::vector<SAttrInfo> infos;
            item->EnumAttrInfo(infos);
            for (const auto& info : infos) {
                CVQISAttributePtr attr;
                Check(item->GetAttribute(info.pszKey, attr), "attribute");
                r.nulls.push_back(attr->IsNull());
                r.attrs.emplace_back(qbwin::WideToUtf8(info.pszKey),
                                     std::vector<std::uint8_t>(attr->GetData(), attr->GetData() + attr->GetDataSize()));
            }
            records.push_back(std::move(r));
        };
        add(f.Root());
        CVQHorISTreeWalkerImpl walk;
        walk.Start(f.Root(), true);
        for (auto item = walk.GetNext(); item; item = walk.GetNext())
            add(item);
    }
};

// Emptied before the process ends: a catalogue closes while the pools it uses still live.
std::map<std::int64_t, std::unique_ptr<SSource>>& Sources()
{
    static std::map<std::int64_t, std::unique_ptr<SSource>> made;
    return made;
}

SSource& Source(std::int64_t n)
{
    // operator[] puts in an empty pointer for a new size, which is then filled. If the constructor
    // throws, the entry stays empty and the next call tries again. The returned reference stays
    // valid while other sizes are added, until main clears the map.
    auto& source = Sources()[n];
    if (!source)
        source = std::make_unique<SSource>(n);
    return *source;
}

// Shared by both writing benchmarks, which run one after the other and each remove the file after
// their loop.
std::filesystem::path OutputPath()
{
    return std::filesystem::temp_directory_path() / ("qb_bench_catxml_out_" + std::to_string(getpid()) + ".xml");
}

void BM_ExportCatalogXML(benchmark::State& state)
{
    SSource& source = Source(state.range(0));
    const std::wstring out = qbwin::Utf8ToWide(OutputPath().string());
    double peak = 0;
    for (auto _ : state) {
        // A new object for each iteration gives every run its own starting point; the counter
        // reports the largest rise of them all.
        CPeakMemory memory;
        Check(ExportCatalogXML(out, source.f.Catalog()) == S_OK, "export");
        peak = std::max(peak, memory.RiseMiB());
    }
    std::filesystem::remove(OutputPath());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["peak_MiB"] = peak;
}

void BM_LibxmlTextWriter(benchmark::State& state)
{
    SSource& source = Source(state.range(0));
    const std::string out = OutputPath().string();
    for (auto _ : state) {
        // The second argument is the compression level; 0 writes plain text.
        xmlTextWriterPtr w = xmlNewTextWriterFilename(out.c_str(), 0);
        Check(w, "writer");
        xmlTextWriterSetIndent(w, 1);
        xmlTextWriterSetIndentString(w, BAD_CAST "  ");
        xmlTextWriterStartDocument(w, "1.0", "UTF-8", nullptr);
        xmlTextWriterStartElement(w, BAD_CAST "catalog");
        xmlTextWriterWriteAttribute(w, BAD_CAST "eng_ver", BAD_CAST "2.0");
        // The namespace is declared as an ordinary attribute, which gives the dt prefix of the
        // later dt:dt attributes its meaning.
        xmlTextWriterWriteAttribute(w, BAD_CAST "xmlns:dt", BAD_CAST "urn:schemas-microsoft-com:datatypes");
        // This first catmodule holds only an empty categories element; the items go into a second
        // one.
        xmlTextWriterStartElement(w, BAD_CAST "catmodule");
        xmlTextWriterStartElement(w, BAD_CAST "categories");
        xmlTextWriterEndElement(w);
        xmlTextWriterEndElement(w);
        xmlTextWriterStartElement(w, BAD_CAST "catmodule");
        xmlTextWriterStartElement(w, BAD_CAST "is_data");
        for (const SRecord& r : source.records) {
            xmlTextWriterStartElement(w, BAD_CAST "is");
            xmlTextWriterWriteAttribute(w, BAD_CAST "id", BAD_CAST r.id.c_str());
            xmlTextWriterWriteAttribute(w, BAD_CAST "id_parent", BAD_CAST r.parent.c_str());
            if (!r.accCode.empty())
                xmlTextWriterWriteAttribute(w, BAD_CAST "acc_code", BAD_CAST r.accCode.c_str());
            xmlTextWriterStartElement(w, BAD_CAST "is_ispd");
            for (const auto& [code, version] : r.drivers) {
                xmlTextWriterStartElement(w, BAD_CAST "ispd");
                xmlTextWriterWriteAttribute(w, BAD_CAST "ispd_code", BAD_CAST code.c_str());
                xmlTextWriterWriteAttribute(w, BAD_CAST "ispd_ver", BAD_CAST version.c_str());
                xmlTextWriterEndElement(w);
            }
            xmlTextWriterEndElement(w);
            xmlTextWriterStartElement(w, BAD_CAST "is_attributes");
            for (std::size_t i = 0; i < r.attrs.size(); ++i) {
                xmlTextWriterStartElement(w, BAD_CAST "isattr");
                xmlTextWriterWriteAttribute(w, BAD_CAST "name", BAD_CAST r.attrs[i].first.c_str());
                if (r.nulls[i]) {
                    xmlTextWriterWriteAttribute(w, BAD_CAST "null", BAD_CAST "true");
                } else {
                    const auto& bytes = r.attrs[i].second;
                    xmlTextWriterWriteAttribute(w, BAD_CAST "dt:dt", BAD_CAST "bin.base64");
                    xmlTextWriterWriteBase64(w, reinterpret_cast<const char*>(bytes.data()), 0,
                                             static_cast<int>(bytes.size()));
                }
                xmlTextWriterEndElement(w);
            }
            xmlTextWriterEndElement(w);
            xmlTextWriterEndElement(w);
        }
        // is_data, its catmodule and catalog are still open here. Ending the document closes them
        // and flushes the output, so its result is the one checked.
        Check(xmlTextWriterEndDocument(w) >= 0, "end");
        xmlFreeTextWriter(w);
    }
    std::filesystem::remove(OutputPath());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ImportCatalogXML(benchmark::State& state)
{
    SSource& source = Source(state.range(0));
    const std::wstring file = qbwin::Utf8ToWide(source.file.string());
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration imports into a newly created catalogue, so no run meets the items of the
        // one before. Creating and destroying it are kept out of the timing.
        auto target = std::make_unique<ItemCatalogFixture>();
        target->Create();
        state.ResumeTiming();
        // Made after the target exists, so the memory of the empty catalogue counts as part of the
        // start and not of the rise.
        CPeakMemory memory;
        Check(ImportCatalogXML(file, target->Catalog()) == S_OK, "import");
        peak = std::max(peak, memory.RiseMiB());
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["peak_MiB"] = peak;
}

// What the import's reader must do at least: the elements with their attributes, and the
// base64 text of every value gathered and decoded.
struct SSaxCount {
    std::size_t elements = 0;
    std::size_t bytes = 0;
    // Character data since the last tag; both element callbacks clear it.
    std::wstring text;
};

void BM_LibxmlSAX(benchmark::State& state)
{
    SSource& source = Source(state.range(0));
    xmlSAXHandler sax{};
    // Without this mark libxml2 treats the handler as SAX1 and doesn't call the two
    // namespace-aware element callbacks.
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = [](void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**,
                            int nbAttributes, int, const xmlChar** attributes) {
        auto* c = static_cast<SSaxCount*>(ctx);
        ++c->elements;
        // libxml2 passes five pointers per attribute: local name, prefix, URI, value start and
        // value end. The value isn't zero-terminated, so its length is the difference of the last
        // two: for i = 1 these are entries 8 and 9, and the value "true" adds 4.
        for (int i = 0; i < nbAttributes; ++i)
            c->bytes += static_cast<std::size_t>(attributes[5 * i + 4] - attributes[5 * i + 3]);
        c->text.clear();
    };
    // The parser may deliver one value in several pieces, so each is appended and decoding waits
    // for the end tag.
    sax.characters = [](void* ctx, const xmlChar* ch, int len) {
        static_cast<SSaxCount*>(ctx)->text += qbwin::Utf8ToWide(
            std::string_view(reinterpret_cast<const char*>(ch), static_cast<std::size_t>(len)));
    };
    sax.endElementNs = [](void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
        auto* c = static_cast<SSaxCount*>(ctx);
        std::vector<std::uint8_t> bytes;
        if (!c->text.empty() && DORAVOD::DecodeBase64(c->text, bytes))
            c->bytes += bytes.size();
        c->text.clear();
    };
    for (auto _ : state) {
        SSaxCount count;
        Check(xmlSAXUserParseFile(&sax, &count, source.file.string().c_str()) == 0, "parse");
        benchmark::DoNotOptimize(count.bytes);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Sizes(benchmark::internal::Benchmark* b)
{
    // The default of 100000 gives runs of 10000 and 100000 items. The smaller size never goes
    // below 100: a setting of 500 gives 100 and 500.
    b->Arg(std::max<std::int64_t>(100, Items() / 10))->Arg(Items())->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ExportCatalogXML)->Apply(Sizes);
BENCHMARK(BM_LibxmlTextWriter)->Apply(Sizes);
BENCHMARK(BM_ImportCatalogXML)->Apply(Sizes);
BENCHMARK(BM_LibxmlSAX)->Apply(Sizes);

} // namespace

int main(int argc, char** argv)
{
    // Takes the library's own flags out of argv, so that whatever is left can be reported as
    // unrecognised.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    Sources().clear();
    benchmark::Shutdown();
    return 0;
}
