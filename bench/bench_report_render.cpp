// A report of 100,000 music files through a five-field template (the key-set cursor, the
// data set's events, the values and the HTML renderer), against a plain loop that writes
// the same five field texts of every item into a string. Both stream: the report's sink
// only counts bytes, so the figure "rss_growth_kb" shows what each keeps beyond its items.

#include "bench/support/BenchItems.h"
#include "bench/support/BenchItemsModule.h"
#include "bench/support/BenchSupport.h"
#include "model/displayfields/FieldTextGenCreators.h"
#include "model/item/CVQISImplEx.h"
#include "services/reports/CFRTemplateModifierGenImpl.h"
#include "services/reports/CFldTextGenFactCacheImpl.h"
#include "services/reports/CVQDataSourceInfoImpl.h"
#include "services/reports/ReportDataSet.h"
#include "services/reports/engine/CRptEngineImpl.h"
#include "services/reports/engine/CRptReportImpl.h"
#include "testsupport/ScopedTempDir.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Both benchmarks read one shared set of generated items, built by MusicFiles on first use. The
// report side loads a template, binds the items to it as a data set, renders into CCountingSink
// and tears the run down, all within each iteration. The plain side asks one text generator per
// field for each item's text. Each takes the peak memory before and after its loop, once the items
// exist, so that the items themselves are not counted.
const std::size_t kItems = qbbench::Scaled(100000);
// Sets the field order for both sides: the template's columns and the plain loop's generators.
// Each name must match an attribute that SMusicFiles puts on its items.
const wchar_t* const kFields[] = {L"SDAAls", L"MpArt", L"MpTitle", L"MpLen", L"FileSize"};

struct SMusicFiles {
    std::shared_ptr<qbbench::CItemsModule> module = std::make_shared<qbbench::CItemsModule>();
    // The type declared for each field matches the attribute class used below, such as
    // ISATTR_DWORD for the CVQISAttrDword in "MpLen".
    std::shared_ptr<qbbench::CBenchDriver> driver = std::make_shared<qbbench::CBenchDriver>(
        L"DrvMp3", false,
        std::vector<std::pair<std::wstring, std::uint32_t>>{{L"SDAAls", ISATTR_STRING},
                                                            {L"MpArt", ISATTR_STRING},
                                                            {L"MpTitle", ISATTR_STRING},
                                                            {L"MpLen", ISATTR_DWORD},
                                                            {L"FileSize", ISATTR_UINT64}});
    std::shared_ptr<CVQISCol> items = std::make_shared<CVQISCol>();

    SMusicFiles()
    {
        // A fixed seed gives the same items in every run. Each item draws artist, title, length
        // and size in that order, so an added or moved draw changes all the values after it.
        std::mt19937 random(7);
        for (std::size_t i = 0; i < kItems; ++i) {
            auto item = std::make_shared<CVQISImplEx>();
            item->SetID(i + 1);
            item->SetModule(module);
            AttachISPD(*item, driver);
            auto alias = std::make_shared<CVQISAttrString>(L"SDAAls");
            // The "&" here and the "<" and ">" in the title are characters that HTML reserves, so
            // the texts are not plain letters and digits alone.
            alias->SetValue(L"Track " + std::to_wstring(i) + L" & more.mp3");
            auto artist = std::make_shared<CVQISAttrString>(L"MpArt");
            // Numbers run from 0 to 4999, so with 100,000 items an artist has about 20 tracks.
            artist->SetValue(L"Artist " + std::to_wstring(random() % 5000));
            auto title = std::make_shared<CVQISAttrString>(L"MpTitle");
            title->SetValue(L"Song <" + std::to_wstring(random() % 90000) + L">");
            auto length = std::make_shared<CVQISAttrDword>(L"MpLen");
            length->SetValue(random() % 4000);
            auto size = std::make_shared<CVQISAttrUInt64>(L"FileSize");
            // The generator yields 32-bit values, so sizes stay below 4 GiB although the attribute
            // holds 64 bits.
            size->SetValue(random());
            // The pointers have different types, so each is converted to the base pointer to let
            // one braced list hold them.
            for (const CVQISAttributePtr& attr : {CVQISAttributePtr(alias), CVQISAttributePtr(artist),
                                                  CVQISAttributePtr(title), CVQISAttributePtr(length),
                                                  CVQISAttributePtr(size)})
                item->PutAttribute(attr);
            // The module and the collection share the same item objects, so the second entry costs
            // a pointer and not a copy.
            module->items.push_back(item);
            items->Add(item);
        }
    }
};

SMusicFiles& MusicFiles()
{
    // Built on the first call and kept until the process ends. Both benchmarks call this before
    // their timing loops, so the building is not timed.
    static SMusicFiles files;
    return files;
}

class CCountingSink : public ISReport::CReportSinkI {
public:
    // Drops the text after counting it and always reports success, so the rendered page is never
    // held here.
    HRESULT Write(std::string_view utf8) override
    {
        bytes += utf8.size();
        return S_OK;
    }
    std::size_t bytes = 0;
};

long MaxRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux this is the peak resident size in kilobytes, which never falls. A difference of two
    // readings therefore shows only growth beyond the earlier peak, and memory reused below it
    // counts as 0.
    return usage.ru_maxrss;
}

void BM_ReportFiveFields(benchmark::State& state)
{
    SMusicFiles& files = MusicFiles();
    ScopedTempDir dir;
    std::string columns;
    // One column element per field, all with the same caption, since only the field differs.
    for (const wchar_t* field : kFields)
        columns += "<column caption=\"c\" field=\"" + qbwin::WideToUtf8(field) + "\"/>";
    dir.Write("Five.xml", "<report><info title=\"Five\"/><title>Music</title><data name=\"MasterData1\">" + columns +
                              "</data><summary>End</summary></report>");
    ISReport::CVQDataSourceInfoImpl description;
    description.SetItems(files.items);
    description.SetIncludeSubitems(false);
    description.SetName(kReportDataSetName);
    ISReport::CRptEngineImpl engine(nullptr);
    // Read after the items, the template file and the engine exist, so they belong to the
    // baseline.
    const long rssBefore = MaxRssKb();
    std::size_t bytes = 0;
    for (auto _ : state) {
        SReportRun run;
        auto report = std::make_shared<ISReport::CRptReportImpl>(nullptr);
        run.report = report;
        // The template is parsed again in every iteration, so loading it is part of the measured
        // time.
        if (FAILED(report->LoadFromFile(dir.WPath("Five.xml")))) {
            state.SkipWithError("template");
            return;
        }
        // The field text cache is new for each run, so none starts with entries left by the one
        // before.
        SetUpISDataSet(engine, description, files.module, {}, std::make_shared<ISReport::CFldTextGenFactCacheImpl>(),
                       run);
        // Takes run.dataSet, so it has to follow the set-up call that is handed the run, and it
        // must change the template before rendering.
        ISReport::CFRTemplateModifierGenImpl().Modify({}, *report, run.dataSet);
        CCountingSink sink;
        if (FAILED(report->Render(sink))) {
            state.SkipWithError("render");
            return;
        }
        // The sink is new in each iteration, so this is the size of a single report and not a
        // running total.
        bytes = sink.bytes;
        TearDownReportRun(run);
    }
    state.counters["rows"] = static_cast<double>(files.items->GetCount());
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["rss_growth_kb"] = static_cast<double>(MaxRssKb() - rssBefore);
}
BENCHMARK(BM_ReportFiveFields)->Unit(benchmark::kMillisecond);

void BM_PlainLoopFiveFields(benchmark::State& state)
{
    SMusicFiles& files = MusicFiles();
    std::vector<CVQISFieldTextGenPtr> generators;
    // The generators are made once, outside the timing, and reused for every item.
    for (const wchar_t* field : kFields)
        generators.push_back(CreateFieldTextGenFmt(field));
    const long rssBefore = MaxRssKb();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Reset so that the counter describes one pass, as it does for the report.
        bytes = 0;
        std::wstring row;
        for (const CVQISPtr& item : *files.items) {
            // clear() leaves the string's capacity in place, so after the longest row no more
            // memory is needed for it.
            row.clear();
            for (const auto& generator : generators)
                row += generator->GetText(item);
            // Adds wide characters of field text, whereas the report's sink adds the UTF-8 bytes
            // of the whole page with its markup.
            bytes += row.size();
            benchmark::DoNotOptimize(row.data());
        }
    }
    state.counters["rows"] = static_cast<double>(files.items->GetCount());
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["rss_growth_kb"] = static_cast<double>(MaxRssKb() - rssBefore);
}
BENCHMARK(BM_PlainLoopFiveFields)->Unit(benchmark::kMillisecond);

} // namespace

// The library's standard main is enough, as nothing here opens a window.
BENCHMARK_MAIN();
