#include "fulltext/analysis/NameFieldText.h"
#include "fulltext/analysis/internal/CCLAnalyzerImpl.h"
#include "fulltext/errors/IdxCodes.h"
#include "fulltext/store/internal/CCLDirectoryImpl.h"
#include "fulltext/search/CCLSearchResFieldsConvISImpl.h"
#include "fulltext/service/CVQSearchEngine.h"
#include "testsupport/database/DbTestSupport.h"
#include "testsupport/fulltext/FullTextTestSupport.h"
#include "testsupport/model/CCatModuleISTestDouble.h"
#include "testsupport/fulltext/LuceneLeakOptions.h"

#include "core/resources/VQResources.h"
#include "core/text/VQStrHelpers.h"
#include "model/attrinfo/AttrInfoRegistration.h"
#include "model/attrinfo/CVQAttrInfoRegistry.h"

#include <gtest/gtest.h>

#include <map>

using namespace RKIdx;

namespace {

// The item module of one open catalogue: only its identity matters here.
using CCatalogItems = CCatModuleISTestDouble;

const GUID kNoCatalog{};

class SearchEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        RegisterISAttributes();
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    void SetUp() override { m_engine = CVQSearchEngine::CreateInstance(); }

    SIndexOpenInfo Info(const std::shared_ptr<CVQStorageI>& storage, std::int32_t kind)
    {
        return SIndexOpenInfo{storage, std::make_shared<CCLSearchResFieldsConvISImpl>(), kind, false, 0, nullptr, {}};
    }
    std::set<std::uint64_t> Search(const std::wstring& text, HRESULT expected = S_OK)
    {
        std::set<std::uint64_t> ids{999};
        EXPECT_EQ(m_engine->SearchAll(fttest::TextQuery(text), nullptr, ids), expected) << qbwin::WideToUtf8(text);
        return ids;
    }

    std::unique_ptr<CVQSearchEngine> m_engine;
    CVQCatModuleISPtr m_catalog = std::make_shared<CCatalogItems>();
};

TEST_F(SearchEngineTest, SearchFieldsAndAliases)
{
    ASSERT_EQ(m_engine->GetSearchFieldCount(), 11u);
    std::wstring previous;
    for (std::size_t i = 0; i < m_engine->GetSearchFieldCount(); ++i) {
        std::wstring name, aliases, field;
        ASSERT_TRUE(m_engine->GetSearchField(i, &name, &aliases, &field));
        EXPECT_FALSE(name.empty());
        EXPECT_LE(CompareNoCase(previous, name), 0) << "sorted by display name";
        previous = name;
    }
    EXPECT_FALSE(m_engine->GetSearchField(11, nullptr, nullptr, nullptr));

    const std::pair<const wchar_t*, const wchar_t*> resolved[] = {
        {L"Category", L"IS_CTG"}, {L"ctg", L"IS_CTG"}, {L"descr", L"SDADesc"}, {L"FILENAME", L"SDAAls"},
        {L"title", L"MpTitle"},   {L"snippet", L"IS_PREVIEW_BODY"}, {L"year", L"MpYr"},
    };
    for (const auto& [alias, field] : resolved) {
        std::wstring out;
        EXPECT_TRUE(m_engine->ResolveFieldAlias(alias, out)) << qbwin::WideToUtf8(alias);
        EXPECT_EQ(out, field);
    }
    for (const wchar_t* notAlias : {L"ctg,", L"MpTitle", L"", L"alias filename"}) {
        std::wstring out;
        EXPECT_FALSE(m_engine->ResolveFieldAlias(notAlias, out)) << qbwin::WideToUtf8(notAlias);
    }
    EXPECT_TRUE(m_engine->IsPrefixField(L"SDAAls"));
    EXPECT_FALSE(m_engine->IsPrefixField(L"sdaals"));
    EXPECT_EQ(GetIndexStoragePath(L"/home/u/My.Files/cat.vqdb"), L"/home/u/My.Files/cat.vqidx");
    EXPECT_EQ(GetIndexStoragePath(L"/home/u/My.Files/cat"), L"/home/u/My.Files/cat.vqidx");
}

TEST_F(SearchEngineTest, AFieldTableThatCannotBeBuiltFailsStartUp)
{
    CVQAttrInfoRegistry unknownAttributes;
    EXPECT_THROW(CVQSearchEngine{unknownAttributes}, CVQError);
    CVQAttrInfoRegistry known;
    RegisterISAttributes(known);
    EXPECT_NO_THROW(CVQSearchEngine{known});
}

TEST_F(SearchEngineTest, SearchesTheUnionOfEveryOpenIndex)
{
    EXPECT_TRUE(Search(L"hol", E_FAIL).empty()); // no index open

    auto memory = std::make_shared<fttest::CTestMemStorage>();
    fttest::STableStorage table = fttest::OpenTableStorage();
    ASSERT_EQ(m_engine->OpenIndex(m_catalog, Info(memory, IDX_KIND_ATTR_SEARCH)), S_OK);
    ASSERT_EQ(m_engine->OpenIndex(m_catalog, Info(table.storage, IDX_KIND_PREVIEWS)), S_OK);
    EXPECT_TRUE(Search(L"hol").empty()); // neither written yet: both answered with nothing

    ASSERT_EQ(m_engine->AddDocument(kNoCatalog, IDX_KIND_ATTR_SEARCH, fttest::ItemDoc(1, L"holiday.jpg")), S_OK);
    ASSERT_EQ(m_engine->AddDocument(kNoCatalog, IDX_KIND_ATTR_SEARCH, fttest::ItemDoc(2, L"song.mp3", L"holland")), S_OK);
    ASSERT_EQ(m_engine->AddDocument(kNoCatalog, IDX_KIND_PREVIEWS, fttest::ItemDoc(2, L"other")), S_OK);
    ASSERT_EQ(m_engine->AddDocument(kNoCatalog, IDX_KIND_PREVIEWS, fttest::ItemDoc(3, L"Hollow")), S_OK);
    EXPECT_EQ(m_engine->AddDocument(kNoCatalog, 9, fttest::ItemDoc(4, L"x")), S_FALSE); // no such index
    EXPECT_EQ(Search(L"hol"), (std::set<std::uint64_t>{1, 3}));
    EXPECT_EQ(Search(L"holland"), (std::set<std::uint64_t>{2}));
    EXPECT_EQ(Search(L"hol OR other"), (std::set<std::uint64_t>{1, 2, 3}));
    EXPECT_TRUE(Search(L"the").empty());
    EXPECT_EQ(Search(L"\"open", IDX_E_PARSE).size(), 0u); // no index answered

    // A hit without an item id is left out; the others stay.
    auto noId = std::make_shared<fttest::CTestDocReader>(
        std::vector<fttest::SField>{{L"SDAAls", FIELD_TEXT, qbwin::MakeVariantBstr(L"holm")}});
    ASSERT_EQ(m_engine->AddDocument(kNoCatalog, IDX_KIND_ATTR_SEARCH, noId), S_OK);
    EXPECT_EQ(Search(L"hol"), (std::set<std::uint64_t>{1, 3}));
}

TEST_F(SearchEngineTest, AFailingIndexHidesNothingOfTheOthers)
{
    auto good = std::make_shared<fttest::CTestMemStorage>();
    auto bad = std::make_shared<fttest::CTestMemStorage>();
    ASSERT_EQ(m_engine->OpenIndex(m_catalog, Info(bad, IDX_KIND_FILE_CONTENTS)), S_OK);
    ASSERT_EQ(m_engine->OpenIndex(m_catalog, Info(good, IDX_KIND_ATTR_SEARCH)), S_OK);
    ASSERT_EQ(m_engine->AddDocument(kNoCatalog, IDX_KIND_ATTR_SEARCH, fttest::ItemDoc(1, L"holiday.jpg")), S_OK);
    ASSERT_EQ(m_engine->AddDocument(kNoCatalog, IDX_KIND_FILE_CONTENTS, fttest::ItemDoc(2, L"holland.txt")), S_OK);
    ASSERT_EQ(m_engine->FlushIndexes(), S_OK);
    for (const std::wstring& name : bad->Names())
        bad->Corrupt(name);
    EXPECT_EQ(Search(L"hol"), (std::set<std::uint64_t>{1}));
    // The damage shows in the check, so that a repair rebuilds; the rebuilt index is empty.
    EXPECT_TRUE(FAILED(m_engine->CheckIndex(kNoCatalog, IDX_KIND_FILE_CONTENTS)));
    EXPECT_EQ(m_engine->CheckIndex(kNoCatalog, IDX_KIND_ATTR_SEARCH), S_OK);
    ASSERT_EQ(m_engine->RecreateIndex(kNoCatalog, Info(nullptr, IDX_KIND_FILE_CONTENTS)), S_OK);
    EXPECT_TRUE(bad->Names().empty());
    EXPECT_EQ(m_engine->CheckIndex(kNoCatalog, IDX_KIND_FILE_CONTENTS), S_FALSE);
    ASSERT_EQ(m_engine->AddDocument(kNoCatalog, IDX_KIND_FILE_CONTENTS, fttest::ItemDoc(2, L"holland.txt")), S_OK);
    EXPECT_EQ(Search(L"hol"), (std::set<std::uint64_t>{1, 2}));
}

// A storage whose listing stops early (a damaged table) while its rows are still found by name.
class CListingStopsStorage : public fttest::CTestMemStorage {
public:
    void GetElementsInfo(DWORD flags, SElementInfoExList& list) override
    {
        list.clear();
        if (!listingStops)
            fttest::CTestMemStorage::GetElementsInfo(flags, list);
    }
    bool listingStops = false;
};

TEST_F(SearchEngineTest, ARebuiltIndexIsNotReadFromWhatTheListingMissed)
{
    auto storage = std::make_shared<CListingStopsStorage>();
    ASSERT_EQ(m_engine->OpenIndex(m_catalog, Info(storage, IDX_KIND_NOTES)), S_OK);
    ASSERT_EQ(m_engine->AddDocument(kNoCatalog, IDX_KIND_NOTES, fttest::ItemDoc(1, L"holiday.jpg")), S_OK);
    ASSERT_EQ(m_engine->FlushIndexes(), S_OK);
    ASSERT_TRUE(storage->GetElementInfo(L"segments.gen", 0, nullptr));
    storage->listingStops = true;
    ASSERT_EQ(m_engine->RecreateIndex(kNoCatalog, Info(storage, IDX_KIND_NOTES)), S_OK);
    EXPECT_FALSE(storage->GetElementInfo(L"segments.gen", 0, nullptr));
    storage->listingStops = false;
    ASSERT_EQ(m_engine->AddDocument(kNoCatalog, IDX_KIND_NOTES, fttest::ItemDoc(2, L"holland.txt")), S_OK);
    ASSERT_EQ(m_engine->FlushIndexes(), S_OK);
    EXPECT_EQ(m_engine->CheckIndex(kNoCatalog, IDX_KIND_NOTES), S_OK);
}

TEST_F(SearchEngineTest, NeverWrittenIndexChecksOptimisesAndRebuilds)
{
    auto storage = std::make_shared<fttest::CTestMemStorage>();
    EXPECT_EQ(m_engine->CheckIndex(kNoCatalog, IDX_KIND_NOTES), S_FALSE);   // not open
    EXPECT_EQ(m_engine->RecreateIndex(kNoCatalog, Info(storage, IDX_KIND_NOTES)), E_FAIL);
    ASSERT_EQ(m_engine->OpenIndex(m_catalog, Info(storage, IDX_KIND_NOTES)), S_OK);
    EXPECT_EQ(m_engine->CheckIndex(kNoCatalog, IDX_KIND_NOTES), S_FALSE);
    EXPECT_EQ(m_engine->RecreateIndex(kNoCatalog, Info(storage, IDX_KIND_NOTES)), S_OK);
    EXPECT_EQ(m_engine->DeleteISDocument(kNoCatalog, IDX_KIND_NOTES, 5), S_FALSE);
    EXPECT_EQ(m_engine->OptimizeIndex(kNoCatalog, IDX_KIND_NOTES), S_OK);
    EXPECT_EQ(m_engine->CheckIndex(kNoCatalog, IDX_KIND_NOTES), S_OK);
    EXPECT_FALSE(storage->Names().empty());
}

TEST_F(SearchEngineTest, UpdateAddsOrReplacesAndDeleteRemoves)
{
    auto storage = std::make_shared<fttest::CTestMemStorage>();
    ASSERT_EQ(m_engine->OpenIndex(m_catalog, Info(storage, IDX_KIND_ATTR_SEARCH)), S_OK);
    // The item had no document (the index was never written): it gets one.
    ASSERT_EQ(m_engine->UpdateISDocument(kNoCatalog, IDX_KIND_ATTR_SEARCH, 7, fttest::ItemDoc(7, L"first.txt")), S_OK);
    ASSERT_EQ(m_engine->UpdateISDocument(kNoCatalog, IDX_KIND_ATTR_SEARCH, 8, fttest::ItemDoc(8, L"other.txt")), S_OK);
    EXPECT_EQ(Search(L"first"), (std::set<std::uint64_t>{7}));
    ASSERT_EQ(m_engine->UpdateISDocument(kNoCatalog, IDX_KIND_ATTR_SEARCH, 7, fttest::ItemDoc(7, L"renamed.txt")), S_OK);
    EXPECT_TRUE(Search(L"first").empty());
    EXPECT_EQ(Search(L"renamed OR other"), (std::set<std::uint64_t>{7, 8}));
    EXPECT_EQ(m_engine->DeleteISDocument(kNoCatalog, IDX_KIND_ATTR_SEARCH, 7), S_OK);
    EXPECT_EQ(m_engine->DeleteISDocument(kNoCatalog, IDX_KIND_ATTR_SEARCH, 7), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(m_engine->DeleteDocument(kNoCatalog, IDX_KIND_ATTR_SEARCH, 2, std::int64_t{8}), E_FAIL);
    EXPECT_EQ(m_engine->DeleteISDocument(kNoCatalog, IDX_KIND_NOTES, 8), S_FALSE);
    EXPECT_EQ(Search(L"renamed OR other"), (std::set<std::uint64_t>{8}));
}

TEST_F(SearchEngineTest, AKindOpenForAnotherCatalogueIsRefused)
{
    auto storage = std::make_shared<fttest::CTestMemStorage>();
    auto other = std::make_shared<CCatalogItems>();
    ASSERT_EQ(m_engine->OpenIndex(m_catalog, Info(storage, IDX_KIND_ATTR_SEARCH)), S_OK);
    EXPECT_EQ(m_engine->OpenIndex(other, Info(std::make_shared<fttest::CTestMemStorage>(), IDX_KIND_ATTR_SEARCH)),
              E_ACCESSDENIED);
    EXPECT_EQ(m_engine->OpenIndex(other, Info(std::make_shared<fttest::CTestMemStorage>(), IDX_KIND_NOTES)), S_OK);
    m_engine->CloseIndex(kNoCatalog, IDX_KIND_ATTR_SEARCH);
    EXPECT_EQ(m_engine->OpenIndex(other, Info(storage, IDX_KIND_ATTR_SEARCH)), S_OK);
}

TEST_F(SearchEngineTest, AnIndexInACatalogueFileIsFoundAgainAfterReopening)
{
    dbtest::TempDir dir;
    const std::wstring path = dir.File("catalog.vqdb");
    {
        fttest::STableStorage table = fttest::OpenTableStorage(path);
        ASSERT_EQ(m_engine->OpenIndex(m_catalog, Info(table.storage, IDX_KIND_ATTR_SEARCH)), S_OK);
        for (std::uint64_t id = 1; id <= 50; ++id)
            ASSERT_EQ(m_engine->AddDocument(kNoCatalog, IDX_KIND_ATTR_SEARCH,
                                            fttest::ItemDoc(id, L"img_" + std::to_wstring(1000 + id) + L".jpg")),
                      S_OK);
        ASSERT_EQ(m_engine->FlushIndexes(), S_OK);
        m_engine->CloseIndex(kNoCatalog, IDX_KIND_ATTR_SEARCH);
        table.connection->Close();
    }
    fttest::STableStorage reopened = fttest::OpenTableStorage(path);
    ASSERT_EQ(m_engine->OpenIndex(m_catalog, Info(reopened.storage, IDX_KIND_ATTR_SEARCH)), S_OK);
    EXPECT_EQ(Search(L"img").size(), 50u);
    EXPECT_EQ(Search(L"1042"), (std::set<std::uint64_t>{42}));
    EXPECT_EQ(m_engine->CheckIndex(kNoCatalog, IDX_KIND_ATTR_SEARCH), S_OK);
}

} // namespace

namespace {

// Documents named "<word>_<id>.dat" with the word in the description too: a table of
// documents by id stands for the catalogue, the index follows it.
struct SDocTable {
    std::map<std::uint64_t, std::wstring> words;
    std::shared_ptr<CDocReaderI> Doc(std::uint64_t id) const
    {
        const std::wstring& word = words.at(id);
        return fttest::ItemDoc(id, word + L"_" + std::to_wstring(id) + L".dat", L"about " + word);
    }
};

const wchar_t* const kChangeQueries[] = {L"red", L"green", L"blue", L"re*", L"*ee*", L"gre", L"+blue +about",
                                         L"about", L"red_7.dat", L"_1*", L"*_7.dat"};

// The ids every query finds, one set per query.
std::vector<std::set<std::uint64_t>> AnswerAll(CVQSearchEngine& engine)
{
    std::vector<std::set<std::uint64_t>> answers;
    for (const wchar_t* text : kChangeQueries) {
        std::set<std::uint64_t> ids;
        EXPECT_EQ(engine.SearchAll(fttest::TextQuery(text), nullptr, ids), S_OK) << qbwin::WideToUtf8(text);
        answers.push_back(std::move(ids));
    }
    return answers;
}

} // namespace

// The searcher keeps what it read of the index across writes, and the engine across a close
// and an open by the same catalogue (a save): after every kind of change (documents added in
// several writes, so that the library merges segments; deleted; renamed; the index
// optimised; closed and opened again) a search finds exactly what a search of a fresh index
// of the same documents finds; after a change it reads the ids of only the documents the
// change wrote, and opened again by the same catalogue none.
TEST_F(SearchEngineTest, ASearchAfterAChangeFindsWhatAFreshIndexFinds)
{
    auto storage = std::make_shared<fttest::CTestMemStorage>();
    ASSERT_EQ(m_engine->OpenIndex(m_catalog, Info(storage, 0)), S_OK);
    SDocTable table;
    const wchar_t* const words[] = {L"red", L"green", L"blue"};
    const auto add = [&](std::uint64_t from, std::uint64_t to) {
        for (std::uint64_t id = from; id <= to; ++id) {
            table.words[id] = words[id % 3];
            ASSERT_EQ(m_engine->AddDocument(kNoCatalog, 0, table.Doc(id)), S_OK);
        }
    };
    const auto check = [&](const char* step) {
        const auto answers = AnswerAll(*m_engine);
        auto fresh = CVQSearchEngine::CreateInstance();
        ASSERT_EQ(fresh->OpenIndex(m_catalog, Info(std::make_shared<fttest::CTestMemStorage>(), 0)), S_OK);
        for (const auto& [id, word] : table.words)
            ASSERT_EQ(fresh->AddDocument(kNoCatalog, 0, table.Doc(id)), S_OK);
        const auto expected = AnswerAll(*fresh);
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(answers[i], expected[i]) << step << ": " << qbwin::WideToUtf8(kChangeQueries[i]);
        fresh->CloseIndex(kNoCatalog, 0);
    };

    add(1, 40);
    check("first search");
    // Twelve writes, each searched after: the library merges the small segments on the way.
    for (std::uint64_t round = 0; round < 12; ++round) {
        add(41 + round * 3, 43 + round * 3);
        ASSERT_EQ(m_engine->DeleteISDocument(kNoCatalog, 0, 2 + round * 3), S_OK);
        table.words.erase(2 + round * 3);
        check("added and deleted");
    }
    // Renamed: the item's document replaced by one with another word.
    for (std::uint64_t id : {7u, 41u, 76u}) {
        table.words[id] = L"blue";
        ASSERT_EQ(m_engine->UpdateISDocument(kNoCatalog, 0, id, table.Doc(id)), S_OK);
    }
    check("renamed");
    ASSERT_EQ(m_engine->OptimizeIndex(kNoCatalog, 0), S_OK);
    check("optimised");
    const auto read = [&] { return m_engine->GetIdCacheDocumentsRead(0); };
    EXPECT_EQ(read(), table.words.size());

    // After a change only what it wrote is read: a deletion writes no document, a rename one.
    ASSERT_EQ(m_engine->DeleteISDocument(kNoCatalog, 0, 4), S_OK);
    table.words.erase(4);
    check("deleted after optimising");
    EXPECT_EQ(read(), 0u);
    table.words[10] = L"red";
    ASSERT_EQ(m_engine->UpdateISDocument(kNoCatalog, 0, 10, table.Doc(10)), S_OK);
    check("renamed after optimising");
    EXPECT_EQ(read(), 1u);

    // As a save does it: the same catalogue closes the index and opens it again.
    m_engine->CloseIndex(kNoCatalog, 0);
    ASSERT_EQ(m_engine->OpenIndex(m_catalog, Info(storage, 0)), S_OK);
    check("opened again");
    EXPECT_EQ(read(), 0u);
    add(90, 91);
    check("added after opening again");
    EXPECT_EQ(read(), 2u);
    // The ids are read again for another catalogue, and after the storage rolled back.
    m_engine->CloseIndex(kNoCatalog, 0);
    ASSERT_EQ(m_engine->OpenIndex(std::make_shared<CCatalogItems>(), Info(storage, 0)), S_OK);
    // Every document is read, each segment alone; the two deleted since the optimisation
    // are still part of its segment.
    check("opened by another catalogue");
    EXPECT_EQ(read(), table.words.size() + 2);
    m_engine->ReloadChecksums();
    check("rolled back");
    EXPECT_EQ(read(), table.words.size() + 2);
    m_engine->CloseIndex(kNoCatalog, 0);
}

namespace {

// Counts the opens of existing segment files (the names the library gives them begin
// with '_'): each reads the file whole from the storage.
class CSegmentOpenCountingStorage : public fttest::CTestMemStorage {
public:
    HRESULT CreateFile(const std::wstring& name, DWORD access, DWORD disposition,
                       std::shared_ptr<CVQFileI>& file) override
    {
        if (disposition == VQSTG_OPEN_EXISTING && name.starts_with(L"_"))
            ++segmentOpens;
        return CTestMemStorage::CreateFile(name, access, disposition, file);
    }
    std::size_t segmentOpens = 0;
};

} // namespace

// A save closes the index and opens it again: the reopened searcher starts from what the
// closed one read (ids, checked files, the segment files it held), so that it reads nothing
// of an index that did not change, nor does the writer's reader of a deletion after it; a
// search finds exactly what a fresh index of the same documents finds. What changed behind the process while the index was closed is never
// answered from what was kept: an index rebuilt elsewhere with other documents under the
// same file names, and a segment file cut behind its record (found damaged, as the stored
// file is).
TEST_F(SearchEngineTest, ASearchAfterASaveFindsWhatAFreshIndexFindsNotWhatWasKeptOfAChangedIndex)
{
    enum class EChange { None, RebuiltElsewhere, SegmentFileCut };
    struct SCase {
        const char* what;
        EChange change;
    };
    const SCase cases[] = {
        {"opened again as it was saved", EChange::None},
        {"rebuilt elsewhere with other documents", EChange::RebuiltElsewhere},
        {"a segment file cut behind its record", EChange::SegmentFileCut},
    };
    const wchar_t* const words[] = {L"red", L"green", L"blue"};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto storage = std::make_shared<CSegmentOpenCountingStorage>();
        SIndexOpenInfo info = Info(storage, 0);
        info.sumsStorage = std::make_shared<fttest::CTestMemStorage>();
        info.sumsName = L"IdxSums0";
        SDocTable table;
        // Two writes, each flushed as a save flushes: two segments, the same names for the
        // same writes.
        const auto write = [&](CVQSearchEngine& engine, std::uint64_t firstId, std::size_t shift) {
            for (const auto& [from, to] : {std::pair<std::uint64_t, std::uint64_t>{0, 19}, {20, 24}}) {
                for (std::uint64_t id = firstId + from; id <= firstId + to; ++id) {
                    table.words[id] = words[(id + shift) % 3];
                    ASSERT_EQ(engine.AddDocument(kNoCatalog, 0, table.Doc(id)), S_OK);
                }
                ASSERT_EQ(engine.FlushIndexes(), S_OK);
            }
        };
        const auto expected = [&] {
            auto fresh = CVQSearchEngine::CreateInstance();
            EXPECT_EQ(fresh->OpenIndex(m_catalog, Info(std::make_shared<fttest::CTestMemStorage>(), 0)), S_OK);
            for (const auto& [id, word] : table.words)
                EXPECT_EQ(fresh->AddDocument(kNoCatalog, 0, table.Doc(id)), S_OK);
            auto answers = AnswerAll(*fresh);
            fresh->CloseIndex(kNoCatalog, 0);
            return answers;
        };

        ASSERT_EQ(m_engine->OpenIndex(m_catalog, info), S_OK);
        write(*m_engine, 1, 0);
        ASSERT_EQ(AnswerAll(*m_engine), expected());
        ASSERT_TRUE(m_engine->IsIndexTrusted(kNoCatalog, 0));
        m_engine->CloseIndex(kNoCatalog, 0);

        std::wstring cut;
        if (c.change == EChange::RebuiltElsewhere) {
            // Another engine (a worker's repair) empties the index and writes other items
            // in the same writes: the same segment names and document counts.
            auto other = CVQSearchEngine::CreateInstance();
            ASSERT_EQ(other->OpenIndex(std::make_shared<CCatalogItems>(), info), S_OK);
            ASSERT_EQ(other->RecreateIndex(kNoCatalog, info), S_OK);
            table.words.clear();
            write(*other, 101, 1);
            other->CloseIndex(kNoCatalog, 0);
        } else if (c.change == EChange::SegmentFileCut) {
            for (const std::wstring& name : storage->Names()) {
                if (name.starts_with(L"_") && (cut.empty() || name > cut))
                    cut = name;
            }
            std::shared_ptr<CVQFileI> file;
            ASSERT_EQ(storage->CreateFile(cut, VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file), S_OK);
            std::vector<BYTE> bytes(1 << 16);
            DWORD read = 0;
            ASSERT_EQ(file->Read(bytes.data(), static_cast<DWORD>(bytes.size()), &read), S_OK);
            ASSERT_GT(read, 1u);
            // Written anew (the file held open keeps its bytes), half as long.
            ASSERT_EQ(storage->CreateFile(cut, VQSTG_ACCESS_WRITE, VQSTG_CREATE_ALWAYS, file), S_OK);
            ASSERT_EQ(file->Write(bytes.data(), read / 2, nullptr), S_OK);
        }

        ASSERT_EQ(m_engine->OpenIndex(m_catalog, info), S_OK);
        storage->segmentOpens = 0;
        if (c.change == EChange::SegmentFileCut) {
            std::set<std::uint64_t> ids;
            EXPECT_EQ(m_engine->SearchAll(fttest::TextQuery(L"about"), nullptr, ids), IDX_E_DAMAGED)
                << qbwin::WideToUtf8(cut);
        } else {
            EXPECT_EQ(AnswerAll(*m_engine), expected());
            if (c.change == EChange::None) {
                EXPECT_EQ(storage->segmentOpens, 0u);
                EXPECT_EQ(m_engine->GetIdCacheDocumentsRead(0), 0u);
                // A deletion and a rename: the writer's reader reads the files the searcher
                // keeps, not a second copy from the storage.
                ASSERT_EQ(m_engine->DeleteISDocument(kNoCatalog, 0, 3), S_OK);
                table.words.erase(3);
                table.words[5] = L"blue";
                ASSERT_EQ(m_engine->UpdateISDocument(kNoCatalog, 0, 5, table.Doc(5)), S_OK);
                EXPECT_EQ(storage->segmentOpens, 0u);
                EXPECT_EQ(AnswerAll(*m_engine), expected());
            } else {
                EXPECT_GT(storage->segmentOpens, 0u);
                EXPECT_EQ(m_engine->GetIdCacheDocumentsRead(0), table.words.size());
            }
        }
        m_engine->CloseIndex(kNoCatalog, 0);
        m_engine->ForgetClosedIndexes();
    }
}

// An index whose documents an earlier build wrote (the item id and the words of the name,
// no tails of names) answers names typed with separators only for the documents written
// since; the engine tells so until the index is rebuilt.
TEST_F(SearchEngineTest, AnIndexWrittenWithoutNameTailsAsksForARebuild)
{
    auto storage = std::make_shared<fttest::CTestMemStorage>();
    {
        CCLDirectoryPtr directory = MakeCLDirectory(storage);
        CCLAnalyzerImpl analyzer;
        lucene::index::IndexWriter writer(directory.get(), &analyzer, true);
        for (const auto& [id, name] : {std::pair{1, L"a.jpg"}, std::pair{2, L"b.jpg"}}) {
            lucene::document::Document document;
            document.add(*_CLNEW lucene::document::Field(L"IS_ID", std::to_wstring(id).c_str(), 1 | 64));
            document.add(*_CLNEW lucene::document::Field(L"SDAAls", BreakNameText(name).c_str(), 2 | 32));
            writer.addDocument(&document);
        }
        writer.close();
    }
    EXPECT_EQ(m_engine->CheckDocumentFormat(kNoCatalog, 0), S_OK); // not open
    ASSERT_EQ(m_engine->OpenIndex(m_catalog, Info(storage, 0)), S_OK);
    EXPECT_EQ(m_engine->CheckDocumentFormat(kNoCatalog, 0), S_FALSE);
    EXPECT_EQ(Search(L"jpg"), (std::set<std::uint64_t>{1, 2}));
    EXPECT_EQ(Search(L"a.jpg"), (std::set<std::uint64_t>{}));

    ASSERT_EQ(m_engine->AddDocument(kNoCatalog, 0, fttest::ItemDoc(3, L"c.jpg")), S_OK);
    EXPECT_EQ(m_engine->CheckDocumentFormat(kNoCatalog, 0), S_FALSE); // two documents still lack them
    EXPECT_EQ(Search(L"c.jpg"), (std::set<std::uint64_t>{3}));

    ASSERT_EQ(m_engine->RecreateIndex(kNoCatalog, Info(storage, 0)), S_OK);
    EXPECT_EQ(m_engine->CheckDocumentFormat(kNoCatalog, 0), S_OK); // never written
    for (const auto& [id, name] : {std::pair{1, L"a.jpg"}, std::pair{2, L"b.jpg"}, std::pair{3, L"c.jpg"}})
        ASSERT_EQ(m_engine->AddDocument(kNoCatalog, 0, fttest::ItemDoc(id, name)), S_OK);
    EXPECT_EQ(m_engine->CheckDocumentFormat(kNoCatalog, 0), S_OK);
    EXPECT_EQ(Search(L"a.jpg"), (std::set<std::uint64_t>{1}));
    EXPECT_EQ(Search(L"*.jpg"), (std::set<std::uint64_t>{1, 2, 3}));
    ASSERT_EQ(m_engine->DeleteISDocument(kNoCatalog, 0, 2), S_OK);
    EXPECT_EQ(m_engine->CheckDocumentFormat(kNoCatalog, 0), S_OK); // a deleted document counts on both sides
    m_engine->CloseIndex(kNoCatalog, 0);
}
