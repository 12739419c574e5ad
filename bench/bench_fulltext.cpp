// The full-text library against raw CLucene: 1,000,000 item documents (id, file name,
// description) indexed by our engine into a catalogue's storage table and by CLucene into a
// RAMDirectory with the same fields and analyzer, then 1,000 queries of each kind (a word
// over names and descriptions, 3- and 5-letter name prefixes, *word* in names) through our
// parser and searcher and as the equivalent hand-built CLucene queries. Every query must
// find the same item ids on both sides; the figures are the median and 95th percentile per
// query. The catalogue half: the same documents indexed into a real catalogue file through
// the search engine's item index and saved, the file opened again, and the same queries run
// through the attribute-search module (every open index searched, ids collected); its hit
// ids must equal raw CLucene's too. The first query after one document was added (ours
// against raw CLucene reopening its searcher), and through the module after a save (of an
// added document, of a renamed item with the memory the rename takes); the read
// of every id through the index's reader against per segment. And the
// open of that catalogue as the program runs it, its notes' and document contents' indexes
// filled with the same documents, with the checks of the file and its indexes against
// without. Run it from the benchmarks' build folder (it reads the language strings).
// QB_FULLTEXT_DOCS sets another number of documents (e.g. 100000).

#include "bench/support/BenchItems.h"
#include "bench/support/BenchProvider.h"
#include "bench/support/BenchSupport.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/module/CVQCatModuleFileCheckI.h"
#include "catalog/module/CVQCatModuleRepairI.h"
#include "catalog/registry/CCatalogRegistry.h"
#include "catalog/startup/CatalogStartup.h"
#include "catalog/module/CVQCatModuleISSearchI.h"
#include "catalog/repair/CatalogRepair.h"
#include "catalog/workspace/CSSLayout12Impl.h"
#include "database/sqlite/SQLiteFileCheck.h"
#include "core/resources/VQResources.h"
#include "fulltext/service/CVQSearchEngine.h"
#include "model/attrinfo/AttrInfoRegistration.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "platform/win/StrConv.h"
#include "database/sqlite/CDBEngineSQLiteImpl.h"
#include "database/tablestorage/CStorageImpl.h"
#include "fulltext/analysis/NameFieldText.h"
#include "core/text/VQStrHelpers.h"
#include "fulltext/analysis/internal/CCLAnalyzerImpl.h"
#include "fulltext/engine/internal/CIdxEngineLucene.h"
#include "fulltext/query/CQueryGenImpl.h"
#include "fulltext/search/CCLSearchResFieldsConvISImpl.h"
#include "fulltext/search/internal/CCLResultIdCache.h"
#include "fulltext/search/internal/CIdxSearcherLuceneImpl.h"
#include "fulltext/store/internal/CCLDirectoryImpl.h"

#include <CLucene/search/ConstantScoreQuery.h>
#include <CLucene/search/FieldCache.h>
#include <CLucene/store/RAMDirectory.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

using namespace RKIdx;

namespace {

struct SItem {
    std::uint64_t id;
    std::wstring name;
    std::wstring description;
};

std::size_t DocumentCount()
{
    const char* text = std::getenv("QB_FULLTEXT_DOCS");
    const unsigned long long count = text ? std::strtoull(text, nullptr, 10) : 0;
    return qbbench::Scaled(count > 0 ? static_cast<std::size_t>(count) : 1000000);
}

// Words made of syllables, names and descriptions made of words: a deterministic corpus.
// Each item is made from a random stream of its own when it is asked for, so that ten
// million of them take no memory.
struct SCorpus {
    std::vector<std::wstring> words;
    std::size_t count = 0;

    SCorpus()
    {
        std::mt19937_64 random(42);
        const wchar_t* consonants = L"bcdfghklmnprstvz";
        const wchar_t* vowels = L"aeiou";
        std::set<std::wstring> seen;
        while (words.size() < 5000) {
            std::wstring word;
            const int syllables = 2 + static_cast<int>(random() % 3);
            for (int s = 0; s < syllables; ++s) {
                word.push_back(consonants[random() % 16]);
                word.push_back(vowels[random() % 5]);
            }
            if (seen.insert(word).second)
                words.push_back(word);
        }
        count = DocumentCount();
    }

    // The item of id index + 1.
    SItem Item(std::size_t index) const
    {
        // splitmix64 from a state of the item's own.
        std::uint64_t state = 42 + index * 0x2545F4914F6CDD1Dull;
        const auto random = [&state] {
            std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            return z ^ (z >> 31);
        };
        const wchar_t* separators[] = {L"_", L"-", L".", L" "};
        const wchar_t* extensions[] = {L"jpg", L"mp3", L"txt", L"pdf", L"doc", L"avi"};
        SItem item{index + 1, {}, {}};
        item.name = words[random() % words.size()] + separators[random() % 4];
        item.name += (random() % 2) ? words[random() % words.size()] : std::to_wstring(random() % 10000);
        item.name += L".";
        item.name += extensions[random() % 6];
        const int n = 3 + static_cast<int>(random() % 4);
        for (int w = 0; w < n; ++w)
            item.description += (w ? L" " : L"") + words[random() % words.size()];
        return item;
    }
    template <typename F>
    void ForEach(F&& visit) const
    {
        for (std::size_t i = 0; i < count; ++i)
            visit(Item(i));
    }
};

SCorpus& Corpus()
{
    static SCorpus corpus;
    return corpus;
}

class CItemDoc : public CDocReaderI {
public:
    explicit CItemDoc(const SItem& item) : m_item(item) {}
    std::size_t GetFieldCount() override { return 3; }
    const SDocFieldInfo* GetFieldInfo(std::size_t index) override { return index < 3 ? &kFields[index] : nullptr; }
    HRESULT GetFieldValue(std::size_t index, VARIANT& value) override
    {
        switch (index) {
        case 0: value = qbwin::MakeVariantUI8(m_item.id); return S_OK;
        case 1: value = qbwin::MakeVariantBstr(m_item.name); return S_OK;
        case 2: value = qbwin::MakeVariantBstr(m_item.description); return S_OK;
        default: return E_INVALIDARG;
        }
    }

private:
    static inline const SDocFieldInfo kFields[] = {
        {L"IS_ID", VT_UI4, FIELD_TERM_STORED}, {L"SDAAls", VT_BSTR, FIELD_TERM_LOWER}, {L"SDADesc", VT_BSTR, FIELD_TEXT}};
    const SItem& m_item;
};

class CFieldInfo : public CSearchFieldInfoI {
public:
    bool ResolveFieldAlias(const std::wstring&, std::wstring&) override { return false; }
    bool IsPrefixField(const std::wstring& field) override { return field == L"SDAAls"; }
};

// Queries of kind 1 (text over a field list), as the search commands fill them.
RKGenSearch::CQueryPtr TextQuery(const std::wstring& text, const std::wstring& fields)
{
    auto query = std::make_shared<RKGenSearch::CQueryGenImpl>();
    query->SetParam(RKGenSearch::QPARAM_KIND, std::int32_t{1});
    query->SetParam(RKGenSearch::QPARAM_TEXT, text);
    query->SetParam(RKGenSearch::QPARAM_FIELD_LIST, fields);
    query->SetParam(RKGenSearch::QPARAM_DEFAULT_OP, std::int32_t{1});
    return query;
}

// Our side: the engine writing into the storage table of a catalogue database.
struct SOurs {
    std::shared_ptr<RKDB::CConnectionI> connection;
    std::shared_ptr<CVQStorageI> storage;
    CIdxSearcherLuceneImpl searcher;
    CFieldInfo info;
    bool built = false;

    void Build()
    {
        connection = RKDB::CDBEngineSQLiteImpl().CreateConnection();
        if (connection->Open(L":memory:") != S_OK ||
            RKDB::OpenTableStorage(connection, L"tblCMStorage", false, storage) != S_OK)
            throw std::runtime_error("no storage table");
        CIdxEngineLucene engine;
        const auto converter = std::make_shared<CCLSearchResFieldsConvISImpl>();
        if (engine.Open(SIndexOpenInfo{storage, converter, 0, false, 0, nullptr, {}}) != S_OK)
            throw std::runtime_error("engine not opened");
        Corpus().ForEach([&](const SItem& item) {
            if (engine.AddDocument(std::make_shared<CItemDoc>(item)) != S_OK)
                throw std::runtime_error("document not added");
        });
        if (engine.Close() != S_OK || searcher.Attach(storage, converter) != S_OK)
            throw std::runtime_error("index not closed");
        built = true;
    }

    std::set<std::uint64_t> Search(const std::wstring& text, const std::wstring& fields)
    {
        RKGenSearch::CResultPtr result;
        if (FAILED(searcher.Search(TextQuery(text, fields), &info, nullptr, result)))
            throw std::runtime_error("search failed");
        std::set<std::uint64_t> ids;
        for (std::size_t i = 0; result && i < result->GetRowCount(); ++i) {
            const RKGenSearch::Row* row = nullptr;
            result->GetRow(i, row);
            ids.insert(static_cast<std::uint64_t>(std::get<std::int64_t>(row->at(RKGenSearch::kFieldItemID))));
        }
        return ids;
    }
};

// The catalogue: a real file with its base modules, the documents added to its item index and saved, the file
// closed and opened again before the queries.
struct SCatalogSide {
    std::string path;
    CVQCatalogPtr catalog;
    CVQCatModuleISSearchPtr module;
    bool built = false;

    ~SCatalogSide()
    {
        module.reset();
        if (catalog)
            catalog->Close();
        catalog.reset();
        if (!path.empty())
            std::filesystem::remove(path);
    }

    static void Register()
    {
        // What the items of a new catalogue need: the scan data and the root's folder driver.
        qbbench::RegisterAttrGroupModel();
        static qbbench::CBenchProvider scanData(L"SDAProvider", 0x41534441,
                                       {{L"SDAAls", ISATTR_STRING}, {L"SDADesc", ISATTR_STRING},
                                        {L"SDACtg", ISATTR_BLOB}, {L"SDAIcon", ISATTR_WORD},
                                        {L"SDARPart", ISATTR_STRING}, {L"SDAInfOr", ISATTR_BLOB},
                                        {L"SDAScanDate", ISATTR_DATE}, {L"SDACRC", ISATTR_DWORD}});
        GetISPDPool().Register(std::make_shared<qbbench::CBenchDriver>(
            L"DrvVD", true, std::vector<std::pair<std::wstring, std::uint32_t>>{}));
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        RegisterISAttributes();
        RegisterCatalogObjects();
    }
    // create: CreateNew, else Open.
    void Load(bool create)
    {
        const std::wstring file = qbwin::Utf8ToWide(path);
        const HRESULT hr = create ? CVQCatalog::CreateNew(file, catalog) : CVQCatalog::Open(file, catalog);
        if (FAILED(hr))
            throw std::runtime_error("catalogue not loaded: " +
                                     qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription()));
        CVQCatModulePtr loaded;
        catalog->GetModule(GUID_CM_ISAttrSrch, &loaded);
        module = VQQueryInterface<CVQCatModuleISSearchI>(loaded, IID_CVQCatModuleISSearchI);
        if (!module)
            throw std::runtime_error("no attribute-search module");
    }
    void Build()
    {
        path = (std::filesystem::temp_directory_path() / ("qb_bench_search_" + std::to_string(getpid()) + ".vqdb"))
                   .string();
        std::filesystem::remove(path);
        Load(true);
        auto& engine = CVQSearchEngine::Instance();
        Corpus().ForEach([&](const SItem& item) {
            if (engine.AddDocument({}, IDX_KIND_ATTR_SEARCH, std::make_shared<CItemDoc>(item)) != S_OK)
                throw std::runtime_error("document not added");
        });
        if (catalog->Save() != S_OK || catalog->Close() != S_OK)
            throw std::runtime_error("catalogue not saved");
        module.reset();
        catalog.reset();
        Load(false);
        built = true;
    }

    std::set<std::uint64_t> Search(const std::wstring& text, const std::wstring& fields)
    {
        std::vector<std::uint64_t> ids;
        if (FAILED(module->Search(TextQuery(text, fields), nullptr, ids)))
            throw std::runtime_error("search failed");
        return {ids.begin(), ids.end()};
    }
};

// Raw CLucene: a RAMDirectory, the same fields and analyzer, queries built by hand.
struct SRaw {
    lucene::store::RAMDirectory directory;
    CCLAnalyzerImpl analyzer;
    std::unique_ptr<lucene::search::IndexSearcher> searcher;

    void Build()
    {
        lucene::index::IndexWriter writer(&directory, &analyzer, true);
        writer.setMaxFieldLength(0x7FFFFFFF);
        writer.setUseCompoundFile(false);
        Corpus().ForEach([&](const SItem& item) {
            lucene::document::Document doc;
            doc.add(*_CLNEW lucene::document::Field(L"IS_ID", std::to_wstring(item.id).c_str(), 1 | 64));
            doc.add(*_CLNEW lucene::document::Field(L"SDAAls", BreakNameText(item.name).c_str(), 2 | 32));
            doc.add(*_CLNEW lucene::document::Field(L"SDADesc", item.description.c_str(), 2 | 32));
            writer.addDocument(&doc);
        });
        writer.close();
        searcher = std::make_unique<lucene::search::IndexSearcher>(&directory);
    }

    static lucene::search::Query* Prefix(const wchar_t* field, const std::wstring& prefix)
    {
        auto* term = _CLNEW lucene::index::Term(field, prefix.c_str());
        auto* query = _CLNEW lucene::search::ConstantScoreQuery(_CLNEW lucene::search::PrefixFilter(term));
        _CLDECDELETE(term);
        return query;
    }

    std::set<std::uint64_t> Run(lucene::search::Query* query)
    {
        std::unique_ptr<lucene::search::Query> owned(query);
        std::unique_ptr<lucene::search::TopDocs> hits(searcher->_search(query, nullptr, searcher->maxDoc()));
        TCHAR** ids = lucene::search::FieldCache::DEFAULT()->getStrings(searcher->getReader(), L"IS_ID")->stringArray;
        std::set<std::uint64_t> result;
        for (int32_t i = 0; i < hits->scoreDocsLength; ++i)
            result.insert(std::wcstoull(ids[hits->scoreDocs[i].doc], nullptr, 10));
        return result;
    }
    std::set<std::uint64_t> Word(const std::wstring& word)
    {
        auto* boolean = _CLNEW lucene::search::BooleanQuery();
        boolean->add(Prefix(L"SDAAls", word), true, false, false);
        auto* term = _CLNEW lucene::index::Term(L"SDADesc", word.c_str());
        boolean->add(_CLNEW lucene::search::TermQuery(term), true, false, false);
        _CLDECDELETE(term);
        return Run(boolean);
    }
    std::set<std::uint64_t> NamePrefix(const std::wstring& prefix) { return Run(Prefix(L"SDAAls", prefix)); }
    std::set<std::uint64_t> NameWildcard(const std::wstring& pattern)
    {
        auto* term = _CLNEW lucene::index::Term(L"SDAAls", pattern.c_str());
        auto* query = _CLNEW lucene::search::ConstantScoreQuery(_CLNEW lucene::search::WildcardFilter(term));
        _CLDECDELETE(term);
        return Run(query);
    }
};

SOurs& Ours()
{
    static SOurs ours;
    return ours;
}
SRaw& Raw()
{
    static SRaw raw;
    return raw;
}
SCatalogSide& Catalog()
{
    // The engine is made first, so that it outlives the catalogue that closes its index.
    [[maybe_unused]] static const bool registered = (SCatalogSide::Register(), CVQSearchEngine::Instance(), true);
    static SCatalogSide catalog;
    return catalog;
}

// The sides measured: raw CLucene, our library alone, the catalogue's module.
enum ESide { RAW = 0, OURS = 1, CATALOG = 2 };

void BM_Index(benchmark::State& state)
{
    Corpus();
    for (auto _ : state) {
        switch (state.range(0)) {
        case OURS: Ours().Build(); break;
        case CATALOG: Catalog().Build(); break;
        default: Raw().Build(); break;
        }
    }
    state.counters["docs"] = static_cast<double>(Corpus().count);
}
BENCHMARK(BM_Index)->ArgName("side")->Arg(OURS)->Arg(RAW)->Arg(CATALOG)->Iterations(1)->Unit(benchmark::kMillisecond);

// WORD, PREFIX3, PREFIX5 and WILDCARD (*text*) as the quick search sends them; EXACT_NAME (a
// whole name, quoted) and NAME_PATTERN ("*<word>.<extension>"), which match the tails of
// names apart from the analyzer: for them the raw side is a scan of every name in memory,
// the least that matching names apart from the index would cost (and what checks ours).
enum EKind { WORD, PREFIX3, PREFIX5, WILDCARD, EXACT_NAME, NAME_PATTERN };

std::set<std::uint64_t> ScanNames(EKind kind, const std::wstring& text)
{
    const std::wstring wanted = NameTailQueryText(kind == EXACT_NAME ? text.substr(1, text.size() - 2) : text);
    std::set<std::uint64_t> ids;
    Corpus().ForEach([&](const SItem& item) {
        for (const std::wstring& tail : NameTails(item.name)) {
            if (kind == EXACT_NAME ? tail.compare(0, wanted.size(), wanted) == 0 : StrMatchesSpec(tail, wanted)) {
                ids.insert(item.id);
                break;
            }
        }
    });
    return ids;
}

std::set<std::uint64_t> RawIds(EKind kind, const std::wstring& text)
{
    switch (kind) {
    case WORD: return Raw().Word(text);
    case PREFIX3:
    case PREFIX5: return Raw().NamePrefix(text);
    case WILDCARD: return Raw().NameWildcard(L"*" + text + L"*");
    default: return ScanNames(kind, text);
    }
}

// Runs the 1,000 queries of a kind (50 of names) on one side, each timed; checks the other side's ids.
void RunQueries(benchmark::State& state, EKind kind, ESide side)
{
    if (side == OURS && !Ours().built)
        Ours().Build();
    if (side == CATALOG && !Catalog().built)
        Catalog().Build();
    const bool names = kind == EXACT_NAME || kind == NAME_PATTERN;
    if (!names && !Raw().searcher)
        Raw().Build();
    std::mt19937_64 random(7 + kind);
    const auto& words = Corpus().words;
    const wchar_t* extensions[] = {L"jpg", L"mp3", L"txt", L"pdf", L"doc", L"avi"};
    std::vector<std::wstring> texts;
    // A scan of every name checks each name query: fewer of them. A smoke run asks a few.
    const int count = qbbench::Smoke() ? (names ? 5 : 20) : (names ? 50 : 1000);
    for (int i = 0; i < count; ++i) {
        const std::wstring& w = words[random() % words.size()];
        switch (kind) {
        case WORD: texts.push_back(w); break;
        case PREFIX3: texts.push_back(w.substr(0, 3)); break;
        case PREFIX5: texts.push_back(w.substr(0, 5)); break;
        case WILDCARD: texts.push_back(w.substr(1, 4)); break;
        case EXACT_NAME: texts.push_back(L"\"" + Corpus().Item(random() % Corpus().count).name + L"\""); break;
        case NAME_PATTERN: texts.push_back(L"*" + w.substr(1) + L"." + extensions[random() % 6]); break;
        }
    }
    std::vector<double> ms;
    std::size_t hits = 0;
    std::size_t mismatches = 0;
    for (auto _ : state) {
        ms.clear();
        for (const std::wstring& text : texts) {
            const auto start = std::chrono::steady_clock::now();
            std::set<std::uint64_t> ids;
            if (side == RAW) {
                ids = RawIds(kind, text);
            } else {
                const auto search = [side](const std::wstring& query, const std::wstring& fields) {
                    return side == OURS ? Ours().Search(query, fields) : Catalog().Search(query, fields);
                };
                switch (kind) {
                case WORD: ids = search(text, L"SDAAls;SDADesc"); break;
                case PREFIX3:
                case PREFIX5: ids = search(text + L"*", L"SDAAls"); break;
                case WILDCARD: ids = search(L"*" + text + L"*", L"SDAAls"); break;
                case EXACT_NAME:
                case NAME_PATTERN: ids = search(text, L"SDAAls"); break;
                }
            }
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            hits += ids.size();
            if (side != RAW)
                mismatches += RawIds(kind, text) != ids;
        }
    }
    if (mismatches)
        state.SkipWithError("our hit ids differ from raw CLucene's");
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
    state.counters["hits_per_query"] = static_cast<double>(hits) / static_cast<double>(texts.size() * state.iterations());
}

void BM_Query(benchmark::State& state)
{
    RunQueries(state, static_cast<EKind>(state.range(0)), static_cast<ESide>(state.range(1)));
}
BENCHMARK(BM_Query)
    ->ArgNames({"kind", "side"})
    ->ArgsProduct({{WORD, PREFIX3, PREFIX5, WILDCARD, EXACT_NAME, NAME_PATTERN}, {OURS, RAW, CATALOG}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Ids of the documents the benchmarks add, after the corpus's.
std::uint64_t NextAddedId()
{
    static std::uint64_t next = Corpus().count + 1;
    return next++;
}

// The first query after the index changed: one document added (timed apart), the searcher
// closed as the service closes it before every write, then a word searched; what it finds
// must be what it found before and the added document. mode 1: ours, which reads the ids of
// only the segments the write made; 2: ours with the ids it read forgotten before the write
// (the first query after the index was opened: every segment is read); 0: raw CLucene
// opening its searcher anew (and reading every id).
// Counter docs_read: the documents whose ids ours read for the query.
void BM_FirstQuery(benchmark::State& state)
{
    const std::int64_t mode = state.range(0);
    const bool ours = mode != 0;
    if (ours && !Ours().built)
        Ours().Build();
    if (!ours && !Raw().searcher)
        Raw().Build();
    const std::wstring& word = Corpus().words.front();
    const std::wstring fields = L"SDAAls;SDADesc";
    std::size_t hits = 0;
    std::size_t mismatches = 0;
    double read = 0;
    // The searcher has read every id once before (as after the earlier queries of a session).
    std::set<std::uint64_t> expected = ours ? Ours().Search(word, fields) : Raw().Word(word);
    for (auto _ : state) {
        state.PauseTiming();
        const SItem added{NextAddedId(), word + L"_added.txt", L"added " + word};
        expected.insert(added.id);
        if (ours) {
            CIdxEngineLucene engine;
            const auto converter = std::make_shared<CCLSearchResFieldsConvISImpl>();
            if (engine.Open(SIndexOpenInfo{Ours().storage, converter, 0, false, 0, nullptr, {}}) != S_OK ||
                engine.AddDocument(std::make_shared<CItemDoc>(added)) != S_OK || engine.Close() != S_OK)
                throw std::runtime_error("document not added");
            Ours().searcher.Close();
            if (mode == 2)
                Ours().searcher.ForgetIds();
        } else {
            Raw().searcher.reset();
            lucene::index::IndexWriter writer(&Raw().directory, &Raw().analyzer, false);
            lucene::document::Document doc;
            doc.add(*_CLNEW lucene::document::Field(L"IS_ID", std::to_wstring(added.id).c_str(), 1 | 64));
            doc.add(*_CLNEW lucene::document::Field(L"SDAAls", BreakNameText(added.name).c_str(), 2 | 32));
            doc.add(*_CLNEW lucene::document::Field(L"SDADesc", added.description.c_str(), 2 | 32));
            writer.addDocument(&doc);
            writer.close();
        }
        state.ResumeTiming();
        std::set<std::uint64_t> found;
        if (ours) {
            found = Ours().Search(word, fields);
            read += static_cast<double>(Ours().searcher.GetIdCacheDocumentsRead());
        } else {
            Raw().searcher = std::make_unique<lucene::search::IndexSearcher>(&Raw().directory);
            found = Raw().Word(word);
        }
        state.PauseTiming();
        hits += found.size();
        mismatches += found != expected;
        state.ResumeTiming();
    }
    if (mismatches)
        state.SkipWithError("the first query after the change found other ids than the index holds");
    state.counters["hits_per_query"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.counters["docs_read"] = read / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FirstQuery)->ArgName("mode")->Arg(1)->Arg(2)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond);

// Reading the item id of every document of our index (as after the benchmarks above, one
// large segment and a few small ones), into an empty cache: whole 1 through the index's
// reader, each term looked up in every segment (how every id was read before the cache
// read segments alone, and still is for a segments file of an older format); whole 0
// each segment through a reader of its own.
void BM_IdCacheRead(benchmark::State& state)
{
    if (!Ours().built)
        Ours().Build();
    const bool whole = state.range(0) != 0;
    const CCLDirectoryPtr directory = MakeCLDirectory(Ours().storage);
    std::unique_ptr<lucene::index::IndexReader> reader(lucene::index::IndexReader::open(directory.get()));
    CCLSearchResFieldsConvISImpl converter;
    std::wstring field;
    if (!converter.GetOnlyResultField(field))
        throw std::runtime_error("no result field");
    std::size_t read = 0;
    for (auto _ : state) {
        CCLResultIdCache cache;
        if (!cache.Update(*reader, whole ? nullptr : directory.get(), field, converter))
            throw std::runtime_error("ids not read");
        read = cache.GetDocumentsRead();
    }
    reader->close();
    state.counters["docs_read"] = static_cast<double>(read);
}
BENCHMARK(BM_IdCacheRead)->ArgName("whole")->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond);

// The catalogue built and searched once for the corpus's first word (the searcher has read
// every id, as after the earlier queries of a session); that word.
const std::wstring& WarmCatalogue()
{
    if (!Catalog().built)
        Catalog().Build();
    const std::wstring& word = Corpus().words.front();
    Catalog().Search(word, L"SDAAls;SDADesc");
    return word;
}

// The first query through the attribute-search module after one document was added and the
// catalogue saved (timed apart): the save closes the catalogue's indexes and opens them again.
// Counter docs_read: the documents whose ids the query read.
void BM_FirstQueryAfterSave(benchmark::State& state)
{
    const std::wstring& word = WarmCatalogue();
    auto& engine = CVQSearchEngine::Instance();
    std::size_t hits = 0;
    double read = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const SItem added{NextAddedId(), word + L"_saved.txt", L"saved " + word};
        if (engine.AddDocument({}, IDX_KIND_ATTR_SEARCH, std::make_shared<CItemDoc>(added)) != S_OK ||
            Catalog().catalog->Save() != S_OK)
            throw std::runtime_error("document not added and saved");
        state.ResumeTiming();
        hits += Catalog().Search(word, L"SDAAls;SDADesc").size();
        read += static_cast<double>(engine.GetIdCacheDocumentsRead(IDX_KIND_ATTR_SEARCH));
    }
    state.counters["hits_per_query"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.counters["docs_read"] = read / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FirstQueryAfterSave)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same after an item was renamed (its document replaced: the index's writer opens a
// reader to delete the old one) and the catalogue saved, both timed apart. Counters:
// rename_ms, the rename's own time; write_rise_mb, how far the process's peak resident
// memory rose above what it held before the rename, during the rename and the save;
// file_mb, the size of the catalogue file (its items are not in it: mostly the index).
void BM_FirstQueryAfterRename(benchmark::State& state)
{
    const std::wstring& word = WarmCatalogue();
    auto& engine = CVQSearchEngine::Instance();
    std::size_t hits = 0;
    double renameMs = 0;
    double rise = 0;
    std::uint64_t renamed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        SItem item = Corpus().Item(static_cast<std::size_t>(renamed - 1));
        item.name = word + L"_renamed_" + std::to_wstring(renamed) + L".txt";
        renamed += Corpus().count / 3;
        // The peak is set back to what is resident now (Linux: "5" to clear_refs).
        if (FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", refs);
            std::fclose(refs);
        }
        const double before = qbbench::StatusMB("VmRSS");
        const auto start = std::chrono::steady_clock::now();
        if (engine.UpdateISDocument({}, IDX_KIND_ATTR_SEARCH, item.id, std::make_shared<CItemDoc>(item)) != S_OK)
            throw std::runtime_error("document not replaced");
        renameMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (Catalog().catalog->Save() != S_OK)
            throw std::runtime_error("catalogue not saved");
        rise += qbbench::StatusMB("VmHWM") - before;
        state.ResumeTiming();
        hits += Catalog().Search(word, L"SDAAls;SDADesc").size();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["hits_per_query"] = static_cast<double>(hits) / iterations;
    state.counters["rename_ms"] = renameMs / iterations;
    state.counters["write_rise_mb"] = rise / iterations;
    state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(Catalog().path)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_FirstQueryAfterRename)->Iterations(3)->Unit(benchmark::kMillisecond);

// The attribute-search module's part of the component check that every open runs, on the
// catalogue half: the index's checksums and reader, then every document's item id against
// the item table (the documents' items are not in the table here: each is reported, after
// the same reads as on a sound catalogue).
void BM_SearchModuleCheck(benchmark::State& state)
{
    if (!Catalog().built)
        Catalog().Build();
    CVQCatModulePtr loaded;
    Catalog().catalog->GetModule(GUID_CM_ISAttrSrch, &loaded);
    auto repair = VQQueryInterface<CVQCatModuleRepairI>(loaded, IID_CVQCatModuleRepairI);
    if (!repair) {
        state.SkipWithError("no repair interface");
        return;
    }
    for (auto _ : state) {
        SRepairProblem problem;
        benchmark::DoNotOptimize(repair->CheckModule(problem));
    }
    state.counters["docs"] = static_cast<double>(Corpus().count);
}
BENCHMARK(BM_SearchModuleCheck)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same check as the file check's worker runs it on a large catalogue: the index opened
// from the file's storages over a read-only connection of its own, its files checked against
// their sums, every document's item id against the item table. The catalogue's thread pays
// only for preparing it.
void BM_SearchModuleFileCheck(benchmark::State& state)
{
    if (!Catalog().built)
        Catalog().Build();
    CVQCatModulePtr loaded;
    Catalog().catalog->GetModule(GUID_CM_ISAttrSrch, &loaded);
    auto alone = VQQueryInterface<CVQCatModuleFileCheckI>(loaded, IID_CVQCatModuleFileCheckI);
    const auto check = alone ? alone->PrepareFileCheck() : nullptr;
    if (!check) {
        state.SkipWithError("no check for the worker");
        return;
    }
    const std::atomic<bool> goOn{false};
    for (auto _ : state) {
        RKDB::CConnectionPtr connection;
        if (FAILED(RKDB::OpenDatabaseFileAsOnDisk(qbwin::Utf8ToWide(Catalog().path), connection))) {
            state.SkipWithError("the file does not open");
            return;
        }
        SRepairProblem problem;
        benchmark::DoNotOptimize(check(connection, goOn, problem));
    }
    state.counters["docs"] = static_cast<double>(Corpus().count);
}
BENCHMARK(BM_SearchModuleFileCheck)->Iterations(3)->Unit(benchmark::kMillisecond);

// The index part of the check alone, as the notes', previews' and document contents'
// modules run it on their indexes: every file against its sum and the library's reader
// opened, from checksums read anew as an open reads them.
void BM_SearchIndexCheck(benchmark::State& state)
{
    if (!Catalog().built)
        Catalog().Build();
    auto& engine = CVQSearchEngine::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        engine.FlushIndexes();
        engine.ReloadChecksums();
        state.ResumeTiming();
        benchmark::DoNotOptimize(engine.CheckIndex({}, IDX_KIND_ATTR_SEARCH));
    }
    std::int64_t bytes = 0;
    std::shared_ptr<CVQStorageI> root;
    if (SUCCEEDED(Catalog().catalog->GetStorageRoot(root))) {
        std::shared_ptr<CVQStorageI> index;
        if (SUCCEEDED(root->CreateStorage(CSSLayout12Impl::MakeStorageName(GUID_DS_ISAttrSrch), VQSTG_OPEN_EXISTING,
                                          index))) {
            SElementInfoExList elements;
            index->GetElementsInfo(0, elements);
            for (const SElementInfoEx& element : elements) {
                std::shared_ptr<CVQFileI> file;
                LONGLONG size = 0;
                if (SUCCEEDED(index->CreateFile(element.name, VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file)) &&
                    SUCCEEDED(file->GetSize(size)))
                    bytes += size;
            }
        }
    }
    state.counters["index_MB"] = static_cast<double>(bytes) / (1 << 20);
    state.counters["docs"] = static_cast<double>(Corpus().count);
}
BENCHMARK(BM_SearchIndexCheck)->Iterations(3)->Unit(benchmark::kMillisecond);

// The catalogue's notes' and document contents' indexes filled with the same documents as
// its item index, once (the notes and documents are not in the file: the checks report
// them, after the same reads as on a sound catalogue).
void FillModuleIndexes()
{
    static bool filled = false;
    if (filled)
        return;
    if (!Catalog().built)
        Catalog().Build();
    auto& engine = CVQSearchEngine::Instance();
    for (const auto& [module, kind] : {std::pair{GUID_CM_ISNotes, IDX_KIND_NOTES},
                                       std::pair{GUID_CM_ISFTIndex, IDX_KIND_FILE_CONTENTS}}) {
        if (Catalog().catalog->LoadModule(module) != S_OK)
            throw std::runtime_error("module not loaded");
        Corpus().ForEach([&](const SItem& item) {
            if (engine.AddDocument({}, kind, std::make_shared<CItemDoc>(item)) != S_OK)
                throw std::runtime_error("document not added");
        });
    }
    if (Catalog().catalog->Save() != S_OK)
        throw std::runtime_error("catalogue not saved");
    filled = true;
}

// The open as the program runs it (the modules it adds to every catalogue loaded: notes,
// media readers, previews, document contents, bookmarks) on the catalogue whose item,
// notes' and document contents' indexes hold the 1,000,000 documents each; arg 1: then the
// file check started on the worker (the file is large: the indexes' checks run there) and
// the component check. The catalogue of the other benchmarks is closed meanwhile. Counter
// ms_first_save (arg 1, untimed): the first save after the component check, which waits for
// the worker's answer; the open without the checks reads the file as the worker does
// between its rounds, so that the two differ only by the checks.
void BM_CatalogueOpenWithFullIndexes(benchmark::State& state)
{
    FillModuleIndexes();
    Catalog().module.reset();
    Catalog().catalog->Close();
    Catalog().catalog.reset();
    const std::wstring path = qbwin::Utf8ToWide(Catalog().path);
    const bool check = state.range(0) != 0;
    using Clock = std::chrono::steady_clock;
    double worker = 0;
    for (auto _ : state) {
        CVQCatalogPtr catalog;
        if (CVQCatalog::Open(path, catalog) != S_OK)
            throw std::runtime_error("catalogue not opened");
        for (const GUID* module : {&GUID_CM_AppStg, &GUID_CM_ISNotes, &GUID_CM_ISMediaReader, &GUID_CM_ISPreview,
                                   &GUID_CM_ISFTIndex, &GUID_CM_ISBkmFolders})
            if (catalog->LoadModule(*module) != S_OK)
                throw std::runtime_error("optional module not loaded");
        if (check) {
            if (catalog->StartFileCheck() != S_OK)
                throw std::runtime_error("file check not started");
            std::vector<SRepairProblem> problems;
            if (FAILED(CheckCatalogForRepair(*catalog, problems)))
                throw std::runtime_error("component check failed");
        }
        state.PauseTiming();
        const auto waited = Clock::now();
        if (check) {
            // The first save waits for the worker's answer, and confirms each finding with
            // the module's own check (here every index has findings: a sound catalogue has
            // none to confirm); with findings held, it writes nothing.
            catalog->Save();
            worker += std::chrono::duration<double, std::milli>(Clock::now() - waited).count();
        } else {
            std::wstring said;
            RKDB::IntegrityCheckDatabaseFile(path, said);
        }
        catalog->Close();
        state.ResumeTiming();
    }
    if (check)
        state.counters["ms_first_save"] = worker / std::max<double>(1, static_cast<double>(state.iterations()));
    state.counters["docs"] = static_cast<double>(Corpus().count);
    Catalog().Load(false);
}
BENCHMARK(BM_CatalogueOpenWithFullIndexes)->ArgName("checks")->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
