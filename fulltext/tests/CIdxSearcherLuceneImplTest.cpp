/*
 * Runs CIdxSearcherLuceneImpl against indexes that CIdxEngineLucene writes into a storage in
 * memory, and compares item ids, their order and the error codes with what is expected. Engine,
 * searcher and a plain CLucene searcher work on the same storage, so a document goes in through
 * the engine and comes back as a result row made by the attached converter. The searcher has to be
 * closed after the index was written, so that the next search opens it as it then is. Another
 * converter is put in by Detach and then Attach.
 */
#include "fulltext/analysis/internal/CCLAnalyzerImpl.h"
#include "fulltext/engine/IdxCodes.h"
#include "fulltext/engine/internal/CIdxEngineLucene.h"
#include "fulltext/search/CCLSearchResFieldsConvISImpl.h"
#include "fulltext/parser/internal/CCLMTMFQueryParserEx.h"
#include "fulltext/search/internal/CIdxSearcherLuceneImpl.h"
#include "testsupport/fulltext/FullTextTestSupport.h"

#include "core/text/VQStrHelpers.h"
#include "platform/win/StrConv.h"
#include "model/searchconv/CCLSearchResFieldsConvCompImpl.h"
#include "model/searchconv/CCLSearchResFieldsConvSimpImpl.h"

#include <CLucene/search/FieldCache.h>
#include <gtest/gtest.h>

#include <cwchar>
#include <set>

using namespace RKIdx;
using RKGenSearch::CQueryGenImpl;

namespace {

class CSearcherFieldInfo : public CSearchFieldInfoI {
public:
    // Compares without regard to case and leaves field untouched when the alias is unknown.
    bool ResolveFieldAlias(const std::wstring& alias, std::wstring& field) override
    {
        if (CompareNoCase(alias, L"ctg") == 0) {
            field = L"IS_CTG";
            return true;
        }
        return false;
    }
    // Names are the one prefix field here: a bare word such as "hol" finds "Holland.txt" by its
    // beginning, while in descriptions a word has to match whole.
    bool IsPrefixField(const std::wstring& field) override { return field == L"SDAAls"; }
};

// The item converter reading stored documents instead of the id cache.
class CStoredFieldsConverter : public CCLSearchResFieldsConvISImpl {
public:
    bool GetOnlyResultField(std::wstring&) override { return false; }
};

// The item converter giving the id as text: no integer, so no id cache.
class CTextIdConverter : public CCLSearchResFieldsConvISImpl {
public:
    // Gives the value as a wide string where the base converter's rows hold a 64-bit integer, so
    // Search() below, which reads ids with std::get<std::int64_t>, can't be used with this
    // converter.
    HRESULT FieldFromText(const std::wstring& name, const std::wstring& text, std::int32_t& id,
                          RKGenSearch::Value& value) override
    {
        if (name != kFieldItemID)
            return kSearchFieldUnknown;
        // Two constants share one name: the unqualified one compared above is the index field's
        // name, this one is the number of the result column (1 in the rows expected below).
        id = RKGenSearch::kFieldItemID;
        value = L"#" + text;
        return S_OK;
    }
};

class SearcherTest : public ::testing::Test {
protected:
    // googletest builds the fixture anew for each test, so no test sees another's index. Attach
    // succeeds on a storage that is still empty; that there is no index shows only in the first
    // search.
    void SetUp() override
    {
        m_storage = std::make_shared<fttest::CTestMemStorage>();
        ASSERT_EQ(m_searcher.Attach(m_storage, m_converter), S_OK);
    }

    // Adds to whatever the storage already holds, so a second call extends the index. A failing
    // ASSERT leaves only this function; the test that called it goes on.
    void Index(const std::vector<std::shared_ptr<CDocReaderI>>& docs)
    {
        CIdxEngineLucene engine;
        ASSERT_EQ(engine.Open(SIndexOpenInfo{m_storage, m_converter, 0, false, 0, nullptr, {}}), S_OK);
        for (const auto& doc : docs)
            ASSERT_EQ(engine.AddDocument(doc), S_OK);
        ASSERT_EQ(engine.Close(), S_OK);
        // The engine is closed first, then the searcher, which may still have the former state
        // open. Close keeps the attachment: the tests search right afterwards without a new
        // Attach.
        ASSERT_EQ(m_searcher.Close(), S_OK);
    }

    void IndexSample()
    {
        // Without an IS_ID field this document still yields a hit, which Search() reports as -1.
        auto noId = std::make_shared<fttest::CTestDocReader>(
            std::vector<fttest::SField>{{L"SDAAls", FIELD_TEXT, qbwin::MakeVariantBstr(L"orphan hollow")}});
        // The category field holds two words in one text, so a search for "12" alone has to find
        // item 5.
        auto withCategory = std::make_shared<fttest::CTestDocReader>(std::vector<fttest::SField>{
            {L"IS_ID", FIELD_TERM_STORED, qbwin::MakeVariantUI8(5)},
            {L"SDAAls", FIELD_TEXT, qbwin::MakeVariantBstr(L"album")},
            {L"IS_CTG", FIELD_TEXT, qbwin::MakeVariantBstr(L"7 12")}});
        // The order counts: the rows expected from the text id converter list item 3 ahead of the
        // document without an id.
        Index({fttest::ItemDoc(1, L"img_1234.jpg", L"holiday at the beach"),
               fttest::ItemDoc(2, L"song.mp3", L"beatles yellow submarine"), fttest::ItemDoc(3, L"Holland.txt"),
               noId, withCategory});
    }

    // The hits' item ids in order; -1 for a hit without one.
    HRESULT Search(const RKGenSearch::CQueryPtr& query, std::vector<std::int64_t>& ids,
                   CSearchFieldInfoI* info = nullptr)
    {
        RKGenSearch::CResultPtr result;
        ids.clear();
        const HRESULT hr = m_searcher.Search(query, info ? info : &m_info, nullptr, result);
        // A refused search may leave no result, so the rows are read only if there is one, and the
        // caller judges the HRESULT. The checks in here are EXPECT because ASSERT needs a function
        // returning void.
        if (result) {
            EXPECT_EQ(result->GetName(), L"DUMMY_SCHEMA");
            for (std::size_t i = 0; i < result->GetRowCount(); ++i) {
                const RKGenSearch::Row* row = nullptr;
                EXPECT_TRUE(result->GetRow(i, row));
                const auto found = row->find(RKGenSearch::kFieldItemID);
                ids.push_back(found == row->end() ? -1 : std::get<std::int64_t>(found->second));
            }
        }
        return hr;
    }
    // For tests where order doesn't matter. The set also folds duplicates, so several hits without
    // an id would count as a single -1.
    std::set<std::int64_t> Ids(const RKGenSearch::CQueryPtr& query, HRESULT expected = S_OK)
    {
        std::vector<std::int64_t> ids;
        EXPECT_EQ(Search(query, ids), expected);
        return {ids.begin(), ids.end()};
    }

    // The library's own top hits of the text over names and descriptions (default operator
    // OR): the item ids in its order, at most count.
    std::vector<std::int64_t> LibraryTopHits(const std::wstring& text, std::int32_t count)
    {
        lucene::search::IndexSearcher searcher(MakeCLDirectory(m_storage).get());
        CCLAnalyzerImpl analyzer;
        CCLMTMFQueryParserEx parser({L"SDAAls", L"SDADesc"}, &analyzer, &m_info, nullptr);
        parser.SetDefaultOperator(CCLQueryParserEx::OR_OPERATOR);
        CLQueryPtr query = parser.Parse(text);
        std::unique_ptr<lucene::search::TopDocs> top(searcher._search(query.get(), nullptr, count));
        // The array is indexed by document number and belongs to the library's cache for this
        // reader, so the ids are turned into numbers before the searcher is closed.
        TCHAR** ids = lucene::search::FieldCache::DEFAULT()->getStrings(searcher.getReader(), L"IS_ID")->stringArray;
        std::vector<std::int64_t> result;
        for (int32_t i = 0; i < top->scoreDocsLength; ++i)
            result.push_back(std::wcstoll(ids[top->scoreDocs[i].doc], nullptr, 10));
        searcher.close();
        return result;
    }

    std::shared_ptr<fttest::CTestMemStorage> m_storage;
    // Used by the engines that write as well as by the searcher; tests that attach another
    // converter change the reading side only.
    CCLSearchResFieldsConvPtr m_converter = std::make_shared<CCLSearchResFieldsConvISImpl>();
    CIdxSearcherLuceneImpl m_searcher;
    CSearcherFieldInfo m_info;
};

TEST_F(SearcherTest, NeverWrittenIndexAnswersNoSegments)
{
    std::vector<std::int64_t> ids;
    EXPECT_EQ(Search(fttest::FieldQuery(L"SDADesc", L"x"), ids), IDX_E_NO_SEGMENTS);
    EXPECT_EQ(m_searcher.Attach(m_storage, m_converter), S_OK); // attached, not open: allowed again
}

TEST_F(SearcherTest, QueryKindsOneToThree)
{
    IndexSample();
    // Item 1 stays out although its description has "holiday", since only names are matched by
    // prefix.
    EXPECT_EQ(Ids(fttest::TextQuery(L"hol")), (std::set<std::int64_t>{3, -1})); // prefix over names
    EXPECT_EQ(Ids(fttest::TextQuery(L"beach")), (std::set<std::int64_t>{1}));
    EXPECT_EQ(Ids(fttest::TextQuery(L"img")), (std::set<std::int64_t>{1}));    // a word of a file name
    EXPECT_EQ(Ids(fttest::TextQuery(L"jpg")), (std::set<std::int64_t>{1}));
    EXPECT_EQ(Ids(fttest::TextQuery(L"song.mp3")), (std::set<std::int64_t>{2}));
    EXPECT_EQ(Ids(fttest::FieldQuery(L"SDAAls", L"img_1234.jpg")), (std::set<std::int64_t>{1}));
    EXPECT_EQ(Ids(fttest::FieldQuery(L"SDAAls", L"img_12")), (std::set<std::int64_t>{1}));
    // The last argument is the default operator: 0 wants both words in one description, 1 is
    // content with either. "beatles" is in item 2 and "holiday" in item 1, so 0 finds nothing and
    // 1 finds both.
    EXPECT_EQ(Ids(fttest::TextQuery(L"beatles holiday", L"SDADesc", 0)), (std::set<std::int64_t>{}));
    EXPECT_EQ(Ids(fttest::TextQuery(L"beatles holiday", L"SDADesc", 1)), (std::set<std::int64_t>{1, 2}));
    EXPECT_EQ(Ids(fttest::TextQuery(L"\"beatles\"")), (std::set<std::int64_t>{2}));
    EXPECT_EQ(Ids(fttest::TextQuery(L"*olla*", L"SDAAls")), (std::set<std::int64_t>{3}));
    EXPECT_EQ(Ids(fttest::FieldQuery(L"SDADesc", L"submarine")), (std::set<std::int64_t>{2}));
    EXPECT_EQ(Ids(fttest::FieldQuery(L"IS_CTG", L"12")), (std::set<std::int64_t>{5}));
    // A text that looks like a clause on an alias is no error: the answer is S_OK without hits.
    EXPECT_EQ(Ids(fttest::FieldQuery(L"SDADesc", L"ctg:\"x\"")), (std::set<std::int64_t>{}));

    auto conditions = std::make_shared<CQueryGenImpl>();
    // Kind 2 takes a list of conditions, and QPARAM_COMBINE says whether all (0) or any (1) must
    // hold. "beatles" and "son" both fit item 2, the latter as the beginning of "song". Adding
    // "img", which only item 1 has, leaves nothing under 0 and gives items 1 and 2 under 1.
    conditions->SetParam(RKGenSearch::QPARAM_KIND, std::int32_t{2});
    conditions->SetParam(RKGenSearch::QPARAM_COMBINE, std::int32_t{0});
    conditions->AddTerm({L"SDADesc", L"beatles", 0});
    conditions->AddTerm({L"SDAAls", L"son", 0});
    EXPECT_EQ(Ids(conditions), (std::set<std::int64_t>{2}));
    conditions->AddTerm({L"SDAAls", L"img", 0});
    EXPECT_EQ(Ids(conditions), (std::set<std::int64_t>{}));
    conditions->SetParam(RKGenSearch::QPARAM_COMBINE, std::int32_t{1});
    EXPECT_EQ(Ids(conditions), (std::set<std::int64_t>{1, 2}));
}

TEST_F(SearcherTest, NothingToSearchAndMaximumHits)
{
    IndexSample();
    std::vector<std::int64_t> ids;
    // "the" is a stop word, so no term is left to search. A query on one field answers S_FALSE
    // then, whereas the list of conditions below answers S_OK with no hits.
    EXPECT_EQ(Search(fttest::FieldQuery(L"SDADesc", L"the"), ids), S_FALSE);
    EXPECT_TRUE(ids.empty());
    auto stopWords = std::make_shared<CQueryGenImpl>();
    stopWords->SetParam(RKGenSearch::QPARAM_KIND, std::int32_t{2});
    stopWords->SetParam(RKGenSearch::QPARAM_COMBINE, std::int32_t{0});
    stopWords->AddTerm({L"SDADesc", L"the", 0});
    stopWords->AddTerm({L"SDADesc", L"a", 1});
    EXPECT_EQ(Search(stopWords, ids), S_OK);
    EXPECT_TRUE(ids.empty());

    auto all = fttest::TextQuery(L"*a*", L"SDAAls");
    // The document without an id is matched through its word "orphan".
    EXPECT_EQ(Ids(all).size(), 3u); // holland, hollow, album
    // Zero and negative limits mean no limit, and one above the number of hits changes nothing.
    // The first pair fixes the type for the whole list, which keeps the limit an std::int32_t, the
    // type the parameter has to have.
    for (const auto& [limit, count] : {std::pair{std::int32_t{2}, 2u}, {-1, 3u}, {0, 3u}, {100, 3u}}) {
        all->SetParam(RKGenSearch::QPARAM_MAX_HITS, limit);
        EXPECT_EQ(Search(all, ids), S_OK);
        EXPECT_EQ(ids.size(), count) << "limit " << limit;
    }
}

// Each of the first three queries starts as the valid search for "beach" and gets one parameter of
// the wrong type, so nothing else can cause the refusal. Types aren't converted: even a 64-bit 5
// is refused as the maximum of hits.
TEST_F(SearcherTest, WrongParametersAreRefusedWithoutThrowing)
{
    IndexSample();
    std::vector<std::int64_t> ids;
    auto query = fttest::TextQuery(L"beach");
    query->SetParam(RKGenSearch::QPARAM_KIND, std::wstring(L"1"));
    EXPECT_EQ(Search(query, ids), E_INVALIDARG);
    query = fttest::TextQuery(L"beach");
    query->SetParam(RKGenSearch::QPARAM_MAX_HITS, std::int64_t{5});
    EXPECT_EQ(Search(query, ids), E_INVALIDARG);
    query = fttest::TextQuery(L"beach");
    query->SetParam(RKGenSearch::QPARAM_DEFAULT_OP, true);
    EXPECT_EQ(Search(query, ids), E_INVALIDARG);
    // Kind 3 needs a field besides the text. With the unknown kind 4 the same query gives E_FAIL
    // instead, so the kind is told apart from a missing parameter.
    auto missing = std::make_shared<CQueryGenImpl>();
    missing->SetParam(RKGenSearch::QPARAM_KIND, std::int32_t{3});
    missing->SetParam(RKGenSearch::QPARAM_TEXT, std::wstring(L"beach"));
    EXPECT_EQ(Search(missing, ids), E_INVALIDARG);
    missing->SetParam(RKGenSearch::QPARAM_KIND, std::int32_t{4});
    EXPECT_EQ(Search(missing, ids), E_FAIL);
    // A field list of nothing but separators names no field and fails before the hits are looked
    // for; an open quote and an empty text are parse errors.
    EXPECT_EQ(Search(fttest::TextQuery(L"beach", L" ;, ;"), ids), E_FAIL);
    EXPECT_EQ(Search(fttest::TextQuery(L"\"open"), ids), IDX_E_PARSE);
    EXPECT_EQ(Search(fttest::TextQuery(L""), ids), IDX_E_PARSE);
}

TEST_F(SearcherTest, StoredFieldsGiveTheSameRowsAsTheIdCache)
{
    IndexSample();
    std::vector<std::int64_t> cached;
    ASSERT_EQ(Search(fttest::TextQuery(L"*a*", L"SDAAls"), cached), S_OK);
    m_searcher.Detach();
    ASSERT_EQ(m_searcher.Attach(m_storage, std::make_shared<CStoredFieldsConverter>()), S_OK);
    std::vector<std::int64_t> stored;
    ASSERT_EQ(Search(fttest::TextQuery(L"*a*", L"SDAAls"), stored), S_OK);
    // Compared as vectors, so the order has to agree too. The set below then makes sure that the
    // two ways don't merely share the same wrong answer, and that the hit without an id is kept.
    EXPECT_EQ(stored, cached);
    EXPECT_EQ(std::set<std::int64_t>(stored.begin(), stored.end()), (std::set<std::int64_t>{-1, 3, 5}));
}

TEST_F(SearcherTest, ConverterWithoutIntegerIdsConvertsEveryHit)
{
    IndexSample();
    m_searcher.Detach();
    ASSERT_EQ(m_searcher.Attach(m_storage, std::make_shared<CTextIdConverter>()), S_OK);
    RKGenSearch::CResultPtr result;
    ASSERT_EQ(m_searcher.Search(fttest::TextQuery(L"hol"), &m_info, nullptr, result), S_OK);
    // The rows are copied because GetRow only hands out a pointer. A document without an id must
    // give an empty row, not a missing one, so that rows and hits stay one to one.
    std::vector<RKGenSearch::Row> rows;
    for (std::size_t i = 0; i < result->GetRowCount(); ++i) {
        const RKGenSearch::Row* row = nullptr;
        ASSERT_TRUE(result->GetRow(i, row));
        rows.push_back(*row);
    }
    // Holland (item 3), then the document without an id.
    EXPECT_EQ(rows, (std::vector<RKGenSearch::Row>{{{1, std::wstring(L"#3")}}, {}}));
}

TEST_F(SearcherTest, HitsComeInTheLibrarysTopHitsOrder)
{
    // "beach" and "sand" occur with different frequencies, in texts of different lengths, in names
    // and in descriptions, which gives the ranking something to order. Items 12 and 14 have the
    // same description, so the order among equally good hits is tried as well.
    Index({fttest::ItemDoc(10, L"beach.jpg", L"sand"), fttest::ItemDoc(11, L"sand.txt", L"beach beach beach sand"),
           fttest::ItemDoc(12, L"dune.txt", L"beach"), fttest::ItemDoc(13, L"beach_beach.png", L"sand sand"),
           fttest::ItemDoc(14, L"holiday.mp3", L"beach"), fttest::ItemDoc(15, L"holland.txt"),
           fttest::ItemDoc(16, L"hollow.txt", L"beach sand dune")});
    for (const wchar_t* text : {L"beach sand", L"beach", L"hol", L"*and*", L"dune OR hol"}) {
        for (const std::int32_t limit : {0, 1, 2, 3, 5}) {
            auto query = fttest::TextQuery(text);
            query->SetParam(RKGenSearch::QPARAM_MAX_HITS, limit);
            std::vector<std::int64_t> ids;
            ASSERT_EQ(Search(query, ids), S_OK);
            // For the searcher 0 means no limit, but the library needs a number, so it gets 100,
            // more than the seven documents here. With limits 1 to 5 the cut has to fall at the
            // same hit in both.
            EXPECT_EQ(ids, LibraryTopHits(text, limit > 0 ? limit : 100))
                << qbwin::WideToUtf8(text) << ", limit " << limit;
        }
    }
    // One condition: the boolean query rewrites to a copy of its clause, deleted once.
    auto single = std::make_shared<CQueryGenImpl>();
    single->SetParam(RKGenSearch::QPARAM_KIND, std::int32_t{2});
    single->SetParam(RKGenSearch::QPARAM_COMBINE, std::int32_t{0});
    single->AddTerm({L"SDADesc", L"beach", 0});
    // Items 10 and 13 have "beach" only in their names, which this condition doesn't search.
    EXPECT_EQ(Ids(single), (std::set<std::int64_t>{11, 12, 14, 16}));
}

TEST_F(SearcherTest, IdsFollowTheIndexAfterItChanged)
{
    // Equal names make one query hit all three, so the ids alone show whether a document number
    // was mapped to the right item.
    Index({fttest::ItemDoc(1, L"same.txt"), fttest::ItemDoc(2, L"same.txt"), fttest::ItemDoc(3, L"same.txt")});
    EXPECT_EQ(Ids(fttest::TextQuery(L"same")), (std::set<std::int64_t>{1, 2, 3}));

    // Deleting the first document and merging renumbers the others.
    CIdxEngineLucene engine;
    ASSERT_EQ(engine.Open(SIndexOpenInfo{m_storage, m_converter, 0, false, 0, nullptr, {}}), S_OK);
    ASSERT_EQ(engine.DeleteByTerm(TERM_KIND_ITEM_ID, std::int64_t{1}), S_OK);
    ASSERT_EQ(engine.Optimize(), S_OK);
    ASSERT_EQ(engine.Close(), S_OK);
    ASSERT_EQ(m_searcher.Close(), S_OK);
    // Items 1, 2, 3 were documents 0, 1, 2; after the merge items 2 and 3 are documents 0 and 1.
    // Ids kept from before the change would turn these hits into 1 and 2.
    EXPECT_EQ(Ids(fttest::TextQuery(L"same")), (std::set<std::int64_t>{2, 3}));

    Index({fttest::ItemDoc(4, L"same.txt"), fttest::ItemDoc(5, L"other.txt")});
    EXPECT_EQ(Ids(fttest::TextQuery(L"same")), (std::set<std::int64_t>{2, 3, 4}));
    EXPECT_EQ(Ids(fttest::TextQuery(L"other")), (std::set<std::int64_t>{5}));
}

TEST_F(SearcherTest, ChainedConvertersFillEveryResultField)
{
    auto note = std::make_shared<fttest::CTestDocReader>(std::vector<fttest::SField>{
        {L"IS_ID", FIELD_TERM_STORED, qbwin::MakeVariantUI8(4)},
        {L"ID_ISNOTE", FIELD_TERM_STORED, qbwin::MakeVariantUI8(77)},
        {L"IS_NOTE_BODY", FIELD_TEXT_OR_STREAM, qbwin::MakeVariantBstr(L"call the plumber")}});
    Index({note});
    auto simple = std::make_shared<CCLSearchResFieldsConvSimpImpl>();
    // Sends the stored field ID_ISNOTE to result column 2 as a 64-bit integer; column 1 comes from
    // the item converter in the same chain.
    simple->AddField(L"ID_ISNOTE", 2, kSearchFieldTypeInt64);
    auto chain = std::make_shared<CCLSearchResFieldsConvCompImpl>();
    chain->AddConverter(std::make_shared<CCLSearchResFieldsConvISImpl>());
    chain->AddConverter(simple);
    m_searcher.Detach();
    ASSERT_EQ(m_searcher.Attach(m_storage, chain), S_OK);
    RKGenSearch::CResultPtr result;
    ASSERT_EQ(m_searcher.Search(fttest::FieldQuery(L"IS_NOTE_BODY", L"plumber"), &m_info, nullptr, result), S_OK);
    ASSERT_EQ(result->GetRowCount(), 1u);
    const RKGenSearch::Row* row = nullptr;
    ASSERT_TRUE(result->GetRow(0, row));
    // Both converters have to fill the same row. The body was searched but isn't in the row, as
    // neither converter returns it.
    EXPECT_EQ(*row, (RKGenSearch::Row{{1, std::int64_t{4}}, {2, std::int64_t{77}}}));
}

// Every name brings its own term, so the prefix covers 10000 of them. A query rewritten to one
// clause per term would exceed CLucene's default maximum of 1024 clauses and fail; the 1112 names
// of the last query are past it too.
TEST_F(SearcherTest, CommonThreeLetterPrefixOverTenThousandNamesAnswers)
{
    std::vector<std::shared_ptr<CDocReaderI>> docs;
    for (std::uint64_t id = 1; id <= 10000; ++id)
        docs.push_back(fttest::ItemDoc(id, L"abc" + std::to_wstring(id) + L".txt"));
    Index(docs);
    EXPECT_EQ(Ids(fttest::TextQuery(L"abc", L"SDAAls")).size(), 10000u);
    EXPECT_EQ(Ids(fttest::TextQuery(L"*bc99*", L"SDAAls")).size(), 111u); // 99, 990-999, 9900-9999
    // 1 + 10 + 100 + 1000 + 1 = 1112.
    EXPECT_EQ(Ids(fttest::TextQuery(L"abc1*", L"SDAAls")).size(), 1112u); // 1, 10-19, ..., 1000-1999, 10000
}

// Prefix, wildcard and range clauses over documents that span several 64-bit words of the
// bit vector (the first and last bits of words, the last document), alone and inside boolean
// queries whose other clauses make the walk skip ahead; a deleted document never comes back.
TEST_F(SearcherTest, ConstantScoreClausesFindTheirDocumentsAcrossWords)
{
    // Ids 1..200 are documents 0..199; "even"/"odd" descriptions, names "n<id>.dat", and a
    // few "k<id>.key" names at word edges.
    const std::set<std::uint64_t> keys{1, 63, 64, 65, 128, 190, 200};
    std::vector<std::shared_ptr<CDocReaderI>> docs;
    for (std::uint64_t id = 1; id <= 200; ++id)
        docs.push_back(fttest::ItemDoc(id, (keys.count(id) ? L"k" : L"n") + std::to_wstring(id) + L".dat",
                                       id % 2 ? L"odd" : L"even"));
    // Written in one run, item id n becomes document n - 1: id 64 is bit 63, the last of the first
    // word, id 65 is bit 0 of the second word, id 128 ends that word, and id 200 is the last
    // document.
    Index(docs);
    // The ids from from to to, both included, that keep accepts; expectations are thus computed
    // from the ids and not from the index.
    const auto range = [](std::int64_t from, std::int64_t to, auto keep) {
        std::set<std::int64_t> ids;
        for (std::int64_t id = from; id <= to; ++id)
            if (keep(id))
                ids.insert(id);
        return ids;
    };
    const std::set<std::int64_t> keyIds(keys.begin(), keys.end());
    struct SCase {
        const wchar_t* text;
        const wchar_t* fields;
        std::set<std::int64_t> expected;
    };
    // Each ? stands for exactly one character, so "k?" finds only k1. Ranges compare as text: k1 <
    // k128 < k190 < k200 < k63 < k64 < k65, so "[k128 TO k65]" leaves out only k1, and the braces
    // drop both ends as well. The clauses with + or - make a constant-score clause skip along with
    // another one.
    const SCase cases[] = {
        {L"k", L"SDAAls", keyIds},
        {L"k*", L"SDAAls", keyIds},
        {L"k?.dat", L"SDAAls", {1}},
        {L"k?", L"SDAAls", {1}},
        {L"k??? OR k1*", L"SDAAls", {1, 128, 190, 200}},
        {L"?1*.dat", L"SDAAls", range(1, 200, [](std::int64_t id) { return std::to_wstring(id)[0] == L'1'; })},
        {L"k???.dat OR k1*", L"SDAAls", {1, 128, 190, 200}},
        {L"+n1* +SDADesc:odd", L"SDAAls", range(1, 199, [&](std::int64_t id) {
             // Odd ids starting with 1 that aren't keys, since the keys' names begin with "k" and
             // can't match "n1*".
             return id % 2 && !keys.count(static_cast<std::uint64_t>(id)) && std::to_wstring(id)[0] == L'1';
         })},
        {L"+SDADesc:even -n*", L"SDAAls", {64, 128, 190, 200}},
        {L"+k* +SDADesc:even", L"SDAAls", {64, 128, 190, 200}},
        {L"[k128 TO k65]", L"SDAAls", {128, 190, 200, 63, 64, 65}},
        {L"{k128 TO k65}", L"SDAAls", {190, 200, 63, 64}},
        {L"n*", L"SDAAls", range(1, 200, [&](std::int64_t id) { return !keys.count(static_cast<std::uint64_t>(id)); })},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Ids(fttest::TextQuery(c.text, c.fields, 1)), c.expected) << qbwin::WideToUtf8(c.text);

    CIdxEngineLucene engine;
    ASSERT_EQ(engine.Open(SIndexOpenInfo{m_storage, m_converter, 0, false, 0, nullptr, {}}), S_OK);
    // There is no Optimize here, unlike in the test of changed ids, so the documents are only
    // marked as deleted and the others keep their numbers. The two sit at word edges: id 200 is
    // document 199, the last one, and id 64 is document 63.
    ASSERT_EQ(engine.DeleteByTerm(TERM_KIND_ITEM_ID, std::int64_t{200}), S_OK);
    ASSERT_EQ(engine.DeleteByTerm(TERM_KIND_ITEM_ID, std::int64_t{64}), S_OK);
    ASSERT_EQ(engine.Close(), S_OK);
    ASSERT_EQ(m_searcher.Close(), S_OK);
    EXPECT_EQ(Ids(fttest::TextQuery(L"k", L"SDAAls")), (std::set<std::int64_t>{1, 63, 65, 128, 190}));
    // Of the even keys 64, 128, 190 and 200 the two deleted ones must be missing also when the
    // prefix is walked together with another clause.
    EXPECT_EQ(Ids(fttest::TextQuery(L"+k* +SDADesc:even", L"SDAAls", 1)), (std::set<std::int64_t>{128, 190}));
}

} // namespace
