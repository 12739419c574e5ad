#include "fulltext/analysis/NameFieldText.h"
#include "fulltext/analysis/internal/CCLAnalyzerImpl.h"
#include "fulltext/engine/IFieldValueReader.h"
#include "fulltext/errors/IdxCodes.h"
#include "fulltext/engine/internal/CFieldValueStream.h"
#include "fulltext/engine/internal/CIdxEngineLucene.h"
#include "fulltext/search/CCLSearchResFieldsConvISImpl.h"
#include "testsupport/fulltext/FullTextTestSupport.h"
#include "testsupport/fulltext/LuceneLeakOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <map>
#include <set>
#include <thread>

using namespace RKIdx;

namespace {

// The index opened directly with the library: documents and the terms of a field.
struct SIndexView {
    int32_t numDocs = 0;
    std::set<std::wstring> terms;
};

SIndexView ViewIndex(const std::shared_ptr<CVQStorageI>& storage, const std::wstring& field)
{
    SIndexView view;
    CCLDirectoryPtr directory = MakeCLDirectory(storage);
    std::unique_ptr<lucene::index::IndexReader> reader(lucene::index::IndexReader::open(directory.get(), false));
    view.numDocs = reader->numDocs();
    std::unique_ptr<lucene::index::TermEnum> terms(reader->terms());
    while (terms->next()) {
        if (field == terms->term(false)->field())
            view.terms.insert(terms->term(false)->text());
    }
    terms->close();
    reader->close();
    return view;
}

// Every posting of the index: the documents (in the order the reader numbers them) of each
// field's term, and of each stored item id. Two indexes that agree here answer every query
// alike.
std::map<std::pair<std::wstring, std::wstring>, std::vector<int32_t>> Postings(const std::shared_ptr<CVQStorageI>& storage)
{
    std::map<std::pair<std::wstring, std::wstring>, std::vector<int32_t>> postings;
    CCLDirectoryPtr directory = MakeCLDirectory(storage);
    std::unique_ptr<lucene::index::IndexReader> reader(lucene::index::IndexReader::open(directory.get(), false));
    std::unique_ptr<lucene::index::TermEnum> terms(reader->terms());
    std::unique_ptr<lucene::index::TermDocs> docs(reader->termDocs());
    while (terms->next()) {
        lucene::index::Term* term = terms->term(false);
        auto& list = postings[{term->field(), term->text()}];
        docs->seek(term);
        while (docs->next())
            list.push_back(docs->doc());
    }
    for (int32_t doc = 0; doc < reader->maxDoc(); ++doc) {
        lucene::document::Document stored;
        reader->document(doc, stored);
        const TCHAR* id = stored.get(L"IS_ID");
        postings[{L"stored IS_ID", id ? id : L"none"}].push_back(doc);
    }
    docs->close();
    terms->close();
    reader->close();
    return postings;
}

// The segments of the index in a storage: one postings file each (inside the compound file
// when there is one).
std::size_t SegmentCount(const std::vector<std::wstring>& names)
{
    return static_cast<std::size_t>(std::count_if(names.begin(), names.end(), [](const std::wstring& name) {
        const auto endsWith = [&](const wchar_t* tail) {
            const std::size_t n = std::wcslen(tail);
            return name.size() > n && name.compare(name.size() - n, n, tail) == 0;
        };
        return endsWith(L".frq") || endsWith(L".cfs");
    }));
}

// The memory storage, counting the calls made on another thread than the one that made it.
class COwnerThreadStorage : public fttest::CTestMemStorage {
public:
    HRESULT CreateFile(const std::wstring& name, DWORD access, DWORD disposition,
                       std::shared_ptr<CVQFileI>& file) override
    {
        Note();
        return CTestMemStorage::CreateFile(name, access, disposition, file);
    }
    void GetElementsInfo(DWORD flags, SElementInfoExList& list) override
    {
        Note();
        CTestMemStorage::GetElementsInfo(flags, list);
    }
    bool GetElementInfo(const std::wstring& name, DWORD flags, SElementInfoEx* info) override
    {
        Note();
        return CTestMemStorage::GetElementInfo(name, flags, info);
    }
    HRESULT DeleteElement(const std::wstring& name) override
    {
        Note();
        return CTestMemStorage::DeleteElement(name);
    }
    HRESULT RenameElement(const std::wstring& oldName, const std::wstring& newName) override
    {
        Note();
        return CTestMemStorage::RenameElement(oldName, newName);
    }

    std::atomic<int> calls{0};
    std::atomic<int> foreignCalls{0};

private:
    void Note()
    {
        ++calls;
        if (std::this_thread::get_id() != m_owner)
            ++foreignCalls;
    }
    const std::thread::id m_owner = std::this_thread::get_id();
};

enum class EStorage { Memory, Table };

class IdxEngineTest : public ::testing::TestWithParam<EStorage> {
protected:
    void SetUp() override
    {
        if (GetParam() == EStorage::Memory) {
            m_memory = std::make_shared<fttest::CTestMemStorage>();
            m_storage = m_memory;
        } else {
            m_table = fttest::OpenTableStorage();
            m_storage = m_table.storage;
        }
        m_info.storage = m_storage;
        m_info.converter = std::make_shared<CCLSearchResFieldsConvISImpl>();
        ASSERT_EQ(m_engine.Open(m_info), S_OK);
    }

    std::vector<std::wstring> Names()
    {
        SElementInfoExList elements;
        m_storage->GetElementsInfo(0, elements);
        std::vector<std::wstring> names;
        for (const auto& e : elements)
            names.push_back(e.name);
        return names;
    }

    fttest::STableStorage m_table;
    std::shared_ptr<fttest::CTestMemStorage> m_memory;
    std::shared_ptr<CVQStorageI> m_storage;
    SIndexOpenInfo m_info;
    CIdxEngineLucene m_engine;
};

TEST_P(IdxEngineTest, WriterAfterReleaseAppendsAndNoLockFileIsMade)
{
    ASSERT_EQ(m_engine.AddDocument(fttest::ItemDoc(1, L"first.txt")), S_OK);
    ASSERT_EQ(m_engine.ReleaseReaderWriter(), S_OK);
    ASSERT_EQ(m_engine.AddDocument(fttest::ItemDoc(2, L"second.txt")), S_OK);
    ASSERT_EQ(m_engine.ReleaseReaderWriter(), S_OK);

    const SIndexView view = ViewIndex(m_storage, L"IS_ID");
    EXPECT_EQ(view.numDocs, 2);
    EXPECT_EQ(view.terms, (std::set<std::wstring>{L"1", L"2"}));
    for (const std::wstring& name : Names())
        EXPECT_EQ(name.find(L"lock"), std::wstring::npos) << "lock file left: " << name.size();
}

TEST_P(IdxEngineTest, OptimizeLeavesOneSegment)
{
    for (std::uint64_t id = 1; id <= 3; ++id) {
        ASSERT_EQ(m_engine.AddDocument(fttest::ItemDoc(id, L"doc" + std::to_wstring(id))), S_OK);
        ASSERT_EQ(m_engine.ReleaseReaderWriter(), S_OK);
    }
    ASSERT_EQ(m_engine.Optimize(), S_OK);
    ASSERT_EQ(m_engine.ReleaseReaderWriter(), S_OK);

    std::set<std::wstring> segments;
    int segmentsFiles = 0;
    for (const std::wstring& name : Names()) {
        if (name.rfind(L"segments_", 0) == 0)
            ++segmentsFiles;
        else if (name != L"segments.gen")
            segments.insert(name.substr(0, name.find(L'.')));
    }
    EXPECT_EQ(segments.size(), 1u);
    EXPECT_EQ(segmentsFiles, 1);
    EXPECT_EQ(ViewIndex(m_storage, L"IS_ID").numDocs, 3);
}

TEST_P(IdxEngineTest, DeleteByItemIdAndUnknownKey)
{
    ASSERT_EQ(m_engine.AddDocument(fttest::ItemDoc(7, L"seven")), S_OK);
    ASSERT_EQ(m_engine.AddDocument(fttest::ItemDoc(8, L"eight")), S_OK);
    EXPECT_EQ(m_engine.DeleteByTerm(TERM_KIND_ITEM_ID, std::int64_t{7}), S_OK);
    EXPECT_EQ(m_engine.DeleteByTerm(TERM_KIND_ITEM_ID, std::int64_t{99}), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(m_engine.DeleteByTerm(5, std::int64_t{8}), E_FAIL); // a term kind the converter declines
    ASSERT_EQ(m_engine.ReleaseReaderWriter(), S_OK);
    EXPECT_EQ(ViewIndex(m_storage, L"IS_ID").numDocs, 1);
}

TEST_P(IdxEngineTest, NeverWrittenIndexChecksAsNoSegmentsAndOptimizeCreatesIt)
{
    EXPECT_EQ(m_engine.Check(), IDX_E_NO_SEGMENTS);
    EXPECT_EQ(m_engine.DeleteByTerm(TERM_KIND_ITEM_ID, std::int64_t{1}), IDX_E_NO_SEGMENTS);
    EXPECT_EQ(m_engine.Optimize(), S_OK);
    EXPECT_EQ(m_engine.Check(), S_OK);
    EXPECT_EQ(m_engine.Open(m_info), E_FAIL); // already open
    EXPECT_EQ(m_engine.Close(), S_OK);
    EXPECT_EQ(m_engine.Open(m_info), S_OK);
    EXPECT_EQ(m_engine.Check(), S_OK);
}

TEST_P(IdxEngineTest, ManyDocumentsWithFlushesOnTheWayAreAllIndexed)
{
    m_engine.SetFlushBounds(64, 1u << 20); // several flushes, and merges of their segments
    for (std::uint64_t id = 1; id <= 700; ++id)
        ASSERT_EQ(m_engine.AddDocument(fttest::ItemDoc(id, L"file" + std::to_wstring(id) + L".txt")), S_OK);
    // A call after queued documents sees them all.
    EXPECT_EQ(m_engine.DeleteByTerm(TERM_KIND_ITEM_ID, std::int64_t{700}), S_OK);
    ASSERT_EQ(m_engine.ReleaseReaderWriter(), S_OK);
    const SIndexView view = ViewIndex(m_storage, L"IS_ID");
    EXPECT_EQ(view.numDocs, 699);
    EXPECT_EQ(view.terms.size(), 700u); // a deleted document's terms stay until a merge
    EXPECT_TRUE(view.terms.count(L"1") && view.terms.count(L"699"));
}

TEST_P(IdxEngineTest, WriterThatFlushedClosesUnmergedWithEveryDocumentFoundAsWhenMerged)
{
    // A writer that flushed closes without merging what its flushes left: the index it
    // leaves holds more segments, is committed and unlocked (another writer appends), and
    // answers every query as the same index merged into one segment does.
    m_engine.SetFlushBounds(40, 1u << 20);
    std::uint64_t id = 0;
    for (; id < 1030; ++id) {
        const std::wstring n = std::to_wstring(id);
        ASSERT_EQ(m_engine.AddDocument(fttest::ItemDoc(id, L"file" + n + L".txt w" + std::to_wstring(id % 97),
                                                       L"d" + std::to_wstring(id % 13))),
                  S_OK);
    }
    ASSERT_EQ(m_engine.ReleaseReaderWriter(), S_OK);
    // 25 flushes with a merge of each ten, and the close's own segment left as it is.
    const std::size_t unmerged = SegmentCount(Names());
    EXPECT_GE(unmerged, 3u);
    ASSERT_EQ(m_engine.AddDocument(fttest::ItemDoc(id, L"last.txt", L"d0")), S_OK);
    ASSERT_EQ(m_engine.ReleaseReaderWriter(), S_OK);
    const auto written = Postings(m_storage);
    EXPECT_EQ(ViewIndex(m_storage, L"IS_ID").numDocs, 1031);
    EXPECT_EQ(written.at({L"SDADesc", L"d0"}).size(), 1030u / 13 + 1 + 1);
    EXPECT_EQ(written.at({L"SDAAls", L"w5"}).size(), 11u);
    EXPECT_EQ(written.at({L"SDAAls", L"last"}), std::vector<int32_t>{1030});
    EXPECT_EQ(written.at({L"stored IS_ID", L"1030"}), std::vector<int32_t>{1030});

    ASSERT_EQ(m_engine.Optimize(), S_OK);
    ASSERT_EQ(m_engine.ReleaseReaderWriter(), S_OK);
    EXPECT_EQ(SegmentCount(Names()), 1u);
    EXPECT_EQ(Postings(m_storage), written);
    EXPECT_EQ(m_engine.Check(), S_OK);

    // Compacting in a session that flushed still leaves one segment.
    for (++id; id < 1131; ++id)
        ASSERT_EQ(m_engine.AddDocument(fttest::ItemDoc(id, L"more" + std::to_wstring(id))), S_OK);
    ASSERT_EQ(m_engine.Optimize(), S_OK);
    ASSERT_EQ(m_engine.ReleaseReaderWriter(), S_OK);
    EXPECT_EQ(SegmentCount(Names()), 1u);
    EXPECT_EQ(ViewIndex(m_storage, L"IS_ID").numDocs, 1131);
}

INSTANTIATE_TEST_SUITE_P(Storages, IdxEngineTest, ::testing::Values(EStorage::Memory, EStorage::Table),
                         [](const auto& info) { return info.param == EStorage::Memory ? "Memory" : "TableStorage"; });

TEST(IdxEngineFieldKinds, EachKindBecomesItsLibraryField)
{
    struct SCase {
        std::int32_t kind;
        VARIANT value;
        HRESULT hr;
        bool made;
        int flags; // stored 1, indexed 2, tokenized 4
        std::wstring text;
        const wchar_t* field = L"F";
    };
    const int stored = 1, indexed = 2, tokenized = 4;
    const SCase cases[] = {
        {FIELD_STORED, qbwin::MakeVariantBstr(L"Keep Me"), S_OK, true, stored, L"Keep Me"},
        {FIELD_TERM_LOWER, qbwin::MakeVariantBstr(L"ABC.TXT"), S_OK, true, indexed, L"abc.txt"},
        // A name is searched by its words.
        {FIELD_TERM_LOWER, qbwin::MakeVariantBstr(L"IMG_1234.jpg"), S_OK, true, indexed | tokenized, L"IMG 1234 jpg",
         L"SDAAls"},
        {FIELD_TERM_STORED, qbwin::MakeVariantUI8(18446744073709551615ull), S_OK, true, stored | indexed,
         L"18446744073709551615"},
        {FIELD_TERM_STORED, qbwin::MakeVariantI8(-1), S_OK, true, stored | indexed, L"18446744073709551615"},
        {FIELD_TEXT, qbwin::MakeVariantUI4(4000000000u), S_OK, true, indexed | tokenized, L"4000000000"},
        {FIELD_TEXT_OR_STREAM, [] { VARIANT v; v.vt = VT_UI2; v.uiVal = 65535; return v; }(), S_OK, true,
         stored | indexed | tokenized, L"65535"},
        {FIELD_TEXT, qbwin::MakeVariantNull(), S_OK, false, 0, L""},
        {FIELD_TEXT, qbwin::MakeVariantR8(1.5), E_FAIL, false, 0, L""},
        {FIELD_TEXT, qbwin::MakeVariantI4(5), E_FAIL, false, 0, L""},
        {4, qbwin::MakeVariantBstr(L"x"), E_FAIL, false, 0, L""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " vt " << c.value.vt);
        HRESULT hr = S_FALSE;
        std::unique_ptr<lucene::document::Field> field(
            MakeCLField(SDocFieldInfo{c.field, c.value.vt, c.kind}, c.value, hr));
        EXPECT_EQ(hr, c.hr);
        ASSERT_EQ(field != nullptr, c.made);
        if (!field)
            continue;
        EXPECT_EQ(field->isStored(), (c.flags & stored) != 0);
        EXPECT_EQ(field->isIndexed(), (c.flags & indexed) != 0);
        EXPECT_EQ(field->isTokenized(), (c.flags & tokenized) != 0);
        EXPECT_EQ(std::wstring(field->stringValue()), c.text);
    }
}

// A long value handed out in pieces of at most 1,000 characters, failing from a position on
// (failAt), counting the calls and those made (and its end) on another thread than the one
// that made it.
struct SPieceCalls {
    int calls = 0;
    std::uint64_t largest = 0;
    std::atomic<int> foreign{0};
};

class CPieceReader : public CVQQIntI, public IFieldValueReader, public std::enable_shared_from_this<CPieceReader> {
public:
    CPieceReader(std::wstring text, std::shared_ptr<SPieceCalls> counts, HRESULT failWith = S_OK,
                 std::size_t failAt = 0)
        : m_text(std::move(text)), m_counts(std::move(counts)), m_failWith(failWith), m_failAt(failAt)
    {
    }
    ~CPieceReader() override { Note(); }
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override
    {
        out.reset();
        if (iid != IID_IFieldValueReader)
            return false;
        out = std::shared_ptr<IFieldValueReader>(shared_from_this(), this);
        return true;
    }
    HRESULT Read(wchar_t* buffer, std::uint64_t maxCount, std::uint64_t& countRead) override
    {
        Note();
        ++m_counts->calls;
        m_counts->largest = std::max(m_counts->largest, maxCount);
        countRead = 0;
        if (FAILED(m_failWith) && m_pos >= m_failAt)
            return m_failWith;
        if (m_pos >= m_text.size())
            return STRSAFE_E_END_OF_FILE;
        const std::size_t n = std::min<std::size_t>({static_cast<std::size_t>(maxCount), m_text.size() - m_pos, 1000});
        std::copy_n(m_text.data() + m_pos, n, buffer);
        m_pos += n;
        countRead = n;
        return S_OK;
    }

private:
    void Note()
    {
        if (std::this_thread::get_id() != m_owner)
            ++m_counts->foreign;
    }
    std::wstring m_text;
    std::shared_ptr<SPieceCalls> m_counts;
    HRESULT m_failWith;
    std::size_t m_failAt;
    std::size_t m_pos = 0;
    const std::thread::id m_owner = std::this_thread::get_id();
};

// The live documents (deleted ones left out) holding the term.
int LiveDocumentsWith(lucene::index::IndexReader& reader, const std::wstring& field, const std::wstring& text)
{
    lucene::index::Term* term = _CLNEW lucene::index::Term(field.c_str(), text.c_str());
    std::unique_ptr<lucene::index::TermDocs> docs(reader.termDocs(term));
    _CLDECDELETE(term);
    int count = 0;
    while (docs->next())
        ++count;
    docs->close();
    return count;
}

TEST(IdxEngineStreamField, TextsBelowAndAboveTheReadAheadBoundAreIndexedWholeAndReadOnTheCallersThread)
{
    // A text within the bound is read ahead here and inverted by the worker; a longer one
    // is read here into a temporary file, which the worker inverts. Either way every word is
    // found, in one stream of a document or two, a failing stream fails its document in its
    // reader's words and leaves none of its words, and the readers (the caller's objects)
    // are used and let go on the caller's thread only.
    constexpr std::size_t kBound = 2000;
    struct SCase {
        int words;
        HRESULT failWith = S_OK;
        std::size_t failAt = 0;
        int secondWords = -1; // a second stream of the field, of so many words
    };
    const SCase cases[] = {
        {0}, {3}, {150}, {222}, {223}, {400}, {1500},
        {150, E_ACCESSDENIED, 500},   // within the bound: fails while read ahead
        {1500, E_ACCESSDENIED, 5000}, // beyond it: fails while read into the file
        {30}, {2}, {222},
        {1500, S_OK, 0, 150}, {150, S_OK, 0, 1500}, {120, S_OK, 0, 120}, {1500, S_OK, 0, 1500},
        {1500, E_ACCESSDENIED, 5000, 1500}, // fails while read into the file, with another after it
    };
    const auto wordOf = [](std::size_t doc, int k) { return L"d" + std::to_wstring(doc) + L"w" + std::to_wstring(k); };

    auto storage = std::make_shared<fttest::CTestMemStorage>();
    CIdxEngineLucene engine;
    ASSERT_EQ(engine.Open(SIndexOpenInfo{storage, std::make_shared<CCLSearchResFieldsConvISImpl>(), 1, false, 0, nullptr, {}}),
              S_OK);
    // Room in the queue for a few such texts only: the caller waits for the worker often.
    engine.SetReadAheadBounds(kBound, 4 * kBound * sizeof(wchar_t));
    auto counts = std::make_shared<SPieceCalls>();
    std::set<std::size_t> below, above, failed;
    std::size_t id = 0;
    for (int round = 0; round < 8; ++round) {
        for (const SCase& c : cases) {
            ++id;
            std::wstring text;
            for (int k = 0; k < c.words; ++k)
                text += wordOf(id, k) + L" ";
            std::wstring second;
            for (int k = 0; k < c.secondWords; ++k)
                second += wordOf(id, 10000 + k) + L" ";
            (text.size() + second.size() <= kBound ? below : above).insert(id);
            VARIANT body;
            body.vt = VT_UNKNOWN;
            body.punkVal = std::make_shared<CPieceReader>(std::move(text), counts, c.failWith, c.failAt);
            std::vector<fttest::SField> fields{{L"IS_ID", FIELD_TERM_STORED, qbwin::MakeVariantUI8(id)},
                                               {L"Body", FIELD_TEXT_OR_STREAM, body}};
            VariantClear(&body);
            if (c.secondWords >= 0) {
                VARIANT more;
                more.vt = VT_UNKNOWN;
                more.punkVal = std::make_shared<CPieceReader>(std::move(second), counts);
                fields.push_back({L"Body", FIELD_TEXT_OR_STREAM, more});
                VariantClear(&more);
            }
            auto doc = std::make_shared<fttest::CTestDocReader>(std::move(fields));
            SCOPED_TRACE(testing::Message() << "document " << id << " of " << c.words << " words");
            if (FAILED(c.failWith)) {
                EXPECT_EQ(engine.AddDocument(doc), c.failWith);
                failed.insert(id);
            } else {
                ASSERT_EQ(engine.AddDocument(doc), S_OK);
            }
        }
    }
    ASSERT_EQ(engine.ReleaseReaderWriter(), S_OK);
    EXPECT_EQ(counts->foreign.load(), 0);
    EXPECT_LE(counts->largest, 1u << 16); // asked for bounded pieces
    ASSERT_FALSE(below.empty());
    ASSERT_FALSE(above.empty());

    CCLDirectoryPtr directory = MakeCLDirectory(storage);
    std::unique_ptr<lucene::index::IndexReader> reader(lucene::index::IndexReader::open(directory.get(), false));
    EXPECT_EQ(reader->numDocs(), static_cast<int32_t>(id - failed.size()));
    id = 0;
    for (int round = 0; round < 8; ++round) {
        for (const SCase& c : cases) {
            ++id;
            SCOPED_TRACE(testing::Message() << "document " << id << " of " << c.words << " words");
            const int expected = failed.count(id) ? 0 : 1;
            EXPECT_EQ(LiveDocumentsWith(*reader, L"IS_ID", std::to_wstring(id)), expected);
            for (int k : {0, c.words / 2, c.words - 1}) {
                if (k >= 0 && k < c.words) {
                    EXPECT_EQ(LiveDocumentsWith(*reader, L"Body", wordOf(id, k)), expected) << "word " << k;
                }
            }
            for (int k : {0, c.secondWords / 2, c.secondWords - 1}) {
                if (k >= 0 && k < c.secondWords) {
                    EXPECT_EQ(LiveDocumentsWith(*reader, L"Body", wordOf(id, 10000 + k)), expected) << "word " << k;
                }
            }
        }
    }
    reader->close();

    // An object value in another kind fails the document.
    VARIANT object;
    object.vt = VT_UNKNOWN;
    object.punkVal = std::make_shared<CPieceReader>(L"text", counts);
    auto wrongKind = std::make_shared<fttest::CTestDocReader>(
        std::vector<fttest::SField>{{L"Body", FIELD_TEXT, object}});
    VariantClear(&object);
    EXPECT_EQ(engine.AddDocument(wrongKind), E_FAIL);
}

TEST(IdxEngineStreamField, ValuesReadAheadHoldTheirTextOnlyAndLongerOnesReadBackFromTheirFile)
{
    // One scratch buffer serves value after value: a value that ends within the bound is
    // held in a block of its size, whatever the buffer grew to before; a longer one moves to
    // its temporary file and reads back whole, in order, from any thread.
    constexpr std::size_t kBound = 10000;
    const std::size_t sizes[] = {5000, 0, 1, 4095, 4096, 4097, 9999, 10000, 10001, 3, 25000, 700, 200000, 12};
    auto counts = std::make_shared<SPieceCalls>();
    std::vector<TCHAR> scratch;
    for (std::size_t size : sizes) {
        SCOPED_TRACE(testing::Message() << size << " characters");
        std::wstring text;
        for (std::size_t i = 0; i < size; ++i)
            text += static_cast<wchar_t>(L'a' + (i * 7 + size) % 26);
        CFieldValueStream stream(std::make_shared<CPieceReader>(text, counts));
        const HRESULT read = stream.ReadAhead(kBound, scratch);
        ASSERT_EQ(read, size < kBound ? S_OK : S_FALSE); // the end is seen only below the bound
        if (read == S_OK) {
            EXPECT_EQ(stream.HeldCharacters(), size);
            EXPECT_EQ(stream.HeldBytes(), size * sizeof(TCHAR));
        } else {
            ASSERT_EQ(stream.SpillRest(), S_OK);
            EXPECT_EQ(stream.SpilledCharacters(), size);
            EXPECT_LE(stream.HeldBytes(), CFieldValueStream::kChunk * sizeof(TCHAR));
        }
        EXPECT_LE(scratch.capacity(), std::max(kBound, CFieldValueStream::kKeptScratch));
        std::wstring back;
        std::thread([&] {
            const TCHAR* start = nullptr;
            for (int32_t n; (n = stream.read(start, 1, 3000)) > 0;)
                back.append(start, static_cast<std::size_t>(n));
        }).join();
        EXPECT_TRUE(back == text) << back.size() << " characters read back";
    }
    EXPECT_EQ(counts->foreign.load(), 0);
}

TEST(IdxEngineSegments, StayBoundedOverLargeAndSmallSessions)
{
    // Large sessions close without merging, small ones merge at their close: whatever the
    // order, no more segments pile up than the library's merges keep (ten of a size).
    auto storage = std::make_shared<fttest::CTestMemStorage>();
    CIdxEngineLucene engine;
    ASSERT_EQ(engine.Open(SIndexOpenInfo{storage, std::make_shared<CCLSearchResFieldsConvISImpl>(), 1, false, 0, nullptr, {}}),
              S_OK);
    std::uint64_t id = 0;
    std::size_t most = 0;
    const auto session = [&](std::size_t documents, std::size_t flushEvery) {
        engine.SetFlushBounds(flushEvery, 1u << 20);
        for (std::size_t i = 0; i < documents; ++i, ++id)
            ASSERT_EQ(engine.AddDocument(fttest::ItemDoc(id, L"f" + std::to_wstring(id))), S_OK);
        ASSERT_EQ(engine.ReleaseReaderWriter(), S_OK);
        most = std::max(most, SegmentCount(storage->Names()));
    };
    const struct {
        std::size_t sessions, documents, flushEvery;
    } runs[] = {{1, 450, 15}, {22, 1, 1000}, {5, 48, 15}, {22, 2, 1000}, {10, 16, 15}, {2, 160, 12}};
    for (const auto& run : runs) {
        for (std::size_t i = 0; i < run.sessions; ++i)
            session(run.documents, run.flushEvery);
        if (::testing::Test::HasFatalFailure())
            return;
    }
    EXPECT_LE(most, 10u);
    EXPECT_EQ(ViewIndex(storage, L"IS_ID").numDocs, static_cast<int32_t>(id));
}

TEST(IdxEngineStreamField, StreamedTextsCountTowardTheFlushBound)
{
    // Streamed texts, read ahead or read while inverted, fill the library's buffer as much as
    // texts given whole: once they pass the bound the writer flushes a segment, long before
    // the document count's bound.
    auto storage = std::make_shared<fttest::CTestMemStorage>();
    CIdxEngineLucene engine;
    ASSERT_EQ(engine.Open(SIndexOpenInfo{storage, std::make_shared<CCLSearchResFieldsConvISImpl>(), 1, false, 0, nullptr, {}}),
              S_OK);
    engine.SetReadAheadBounds(2000, 1u << 20);
    engine.SetFlushBounds(1000000, 32u << 10);
    auto counts = std::make_shared<SPieceCalls>();
    for (std::uint64_t id = 1; id <= 8; ++id) {
        std::wstring text;
        while (text.size() < (id % 2 ? 1500u : 5000u)) // below and above the read-ahead bound
            text += L"w" + std::to_wstring(id) + L"x" + std::to_wstring(text.size()) + L" ";
        VARIANT body;
        body.vt = VT_UNKNOWN;
        body.punkVal = std::make_shared<CPieceReader>(std::move(text), counts);
        auto doc = std::make_shared<fttest::CTestDocReader>(std::vector<fttest::SField>{
            {L"IS_ID", FIELD_TERM_STORED, qbwin::MakeVariantUI8(id)}, {L"Body", FIELD_TEXT_OR_STREAM, body}});
        VariantClear(&body);
        ASSERT_EQ(engine.AddDocument(doc), S_OK) << id;
    }
    ASSERT_EQ(engine.ReleaseReaderWriter(), S_OK);
    // About 100 KB of text: segments were flushed on the way (the worker flushes them while
    // documents are still added), not only the one the writer's close makes.
    const std::vector<std::wstring> names = storage->Names();
    const auto segments = std::count_if(names.begin(), names.end(), [](const std::wstring& name) {
        return name.size() > 4 && name.compare(name.size() - 4, 4, L".frq") == 0;
    });
    EXPECT_GE(segments, 2);
    EXPECT_EQ(ViewIndex(storage, L"IS_ID").numDocs, 8);
}

TEST(IdxEngineWorker, QueuedDocumentsReachTheStorageOnlyFromTheCallersThread)
{
    // The storage of a catalogue is its database, which only the scan's thread may use
    // while it scans: the documents are inverted on the engine's worker, but every file
    // is made, written, renamed and deleted on the caller's thread.
    auto storage = std::make_shared<COwnerThreadStorage>();
    CIdxEngineLucene engine;
    ASSERT_EQ(engine.Open(SIndexOpenInfo{storage, std::make_shared<CCLSearchResFieldsConvISImpl>(), 0, false, 0, nullptr, {}}),
              S_OK);
    engine.SetFlushBounds(50, 1u << 20);
    for (std::uint64_t id = 1; id <= 600; ++id)
        ASSERT_EQ(engine.AddDocument(fttest::ItemDoc(id, L"name" + std::to_wstring(id), L"words of item")), S_OK);
    ASSERT_EQ(engine.Optimize(), S_OK);
    ASSERT_EQ(engine.ReleaseReaderWriter(), S_OK);
    EXPECT_GT(storage->calls.load(), 0);
    EXPECT_EQ(storage->foreignCalls.load(), 0);
    EXPECT_EQ(ViewIndex(storage, L"IS_ID").numDocs, 600);
}

TEST(IdxEngineWorker, AFlushWaitingForTheCallerIsStoredWhileTheCallerWorksWithAnotherEngine)
{
    // A scan feeds two indexes on one thread, the names with every item and the contents
    // with a few: a flush of the contents waits for that thread to store its files, which
    // it does between its calls of the names' engine and while it waits for that engine's
    // workers, not only at its next call of the contents' engine.
    for (const bool whileWaiting : {false, true}) {
        SCOPED_TRACE(whileWaiting ? "while waiting for the other engine" : "between calls of the other engine");
        auto contentStorage = std::make_shared<COwnerThreadStorage>();
        auto nameStorage = std::make_shared<fttest::CTestMemStorage>();
        const auto converter = std::make_shared<CCLSearchResFieldsConvISImpl>();
        CIdxEngineLucene contents;
        CIdxEngineLucene names;
        ASSERT_EQ(contents.Open(SIndexOpenInfo{contentStorage, converter, 0, false, 0, nullptr, {}}), S_OK);
        ASSERT_EQ(names.Open(SIndexOpenInfo{nameStorage, converter, 0, false, 0, nullptr, {}}), S_OK);
        contents.SetFlushBounds(50, 1u << 20);
        // Every document of the names a flush: its workers keep the caller waiting.
        names.SetFlushBounds(1, 1u << 20);
        if (whileWaiting)
            names.SetServeOthers([&] { contents.ServeWaitingStorageWork(); });
        // The 50th document queues a flush; the contents' engine is not called again.
        const auto segmentFiles = [&] {
            SElementInfoExList elements;
            contentStorage->GetElementsInfo(0, elements);
            std::set<std::wstring> names;
            for (const auto& e : elements)
                if (e.name.rfind(L"segments_", 0) == 0)
                    names.insert(e.name);
            return names;
        };
        for (std::uint64_t id = 1; id <= 50; ++id)
            ASSERT_EQ(contents.AddDocument(fttest::ItemDoc(id, L"content" + std::to_wstring(id))), S_OK);
        const std::set<std::wstring> before = segmentFiles();
        const auto flushed = [&] { return segmentFiles() != before; };
        std::uint64_t id = 1000;
        for (int round = 0; round < 200 && !flushed(); ++round) {
            for (int i = 0; i < 5; ++i, ++id)
                ASSERT_EQ(names.AddDocument(fttest::ItemDoc(id, L"name" + std::to_wstring(id))), S_OK);
            if (whileWaiting)
                ASSERT_EQ(names.ReleaseReaderWriter(), S_OK);
            else
                contents.ServeWaitingStorageWork();
        }
        EXPECT_TRUE(flushed());
        ASSERT_EQ(contents.ReleaseReaderWriter(), S_OK);
        ASSERT_EQ(names.ReleaseReaderWriter(), S_OK);
        EXPECT_EQ(contentStorage->foreignCalls.load(), 0);
        EXPECT_EQ(ViewIndex(contentStorage, L"IS_ID").numDocs, 50);
        EXPECT_EQ(ViewIndex(nameStorage, L"IS_ID").numDocs, static_cast<int32_t>(id - 1000));
    }
}

TEST(IdxEngineWorker, DocumentsAnalysedOnSeveralWorkersAreAllFoundInTheOrderAddedAndAnItemDeletedThenAddedKeepsItsNewDocument)
{
    // Room in the queue for a few texts only: the caller waits for its workers, and more start
    // to analyse batches ahead of the one inverting, between flushes. The documents are
    // still numbered in the order added; a delete waits for every document queued, so the
    // document added after it stays.
    auto storage = std::make_shared<fttest::CTestMemStorage>();
    CIdxEngineLucene engine;
    ASSERT_EQ(engine.Open(SIndexOpenInfo{storage, std::make_shared<CCLSearchResFieldsConvISImpl>(), 1, false, 0, nullptr, {}}),
              S_OK);
    engine.SetMaxWorkers(3);
    engine.SetReadAheadBounds(2000, 16u << 10);
    engine.SetFlushBounds(37, 1u << 20);
    constexpr std::uint64_t kDocuments = 600;
    const auto wordOf = [](std::uint64_t id, int k) { return L"d" + std::to_wstring(id) + L"w" + std::to_wstring(k); };
    auto counts = std::make_shared<SPieceCalls>();
    const auto add = [&](std::uint64_t id, const std::wstring& extra) {
        std::wstring text = L"common " + extra;
        for (int k = 0; k < 40 + static_cast<int>(id % 5) * 30; ++k)
            text += L" " + wordOf(id, k);
        VARIANT body;
        if (id % 3 == 0) { // given whole
            body = qbwin::MakeVariantBstr(text);
        } else {
            body.vt = VT_UNKNOWN;
            body.punkVal = std::make_shared<CPieceReader>(std::move(text), counts);
        }
        auto doc = std::make_shared<fttest::CTestDocReader>(std::vector<fttest::SField>{
            {L"IS_ID", FIELD_TERM_STORED, qbwin::MakeVariantUI8(id)}, {L"Body", FIELD_TEXT_OR_STREAM, body}});
        VariantClear(&body);
        return engine.AddDocument(doc);
    };
    // Deleted, each while documents are still queued, and added again with other words.
    const std::set<std::uint64_t> renewed{150, 299, 300, 451};
    std::vector<std::uint64_t> order; // of the documents left, as added
    for (std::uint64_t id = 1; id <= kDocuments; ++id) {
        ASSERT_EQ(add(id, L"first"), S_OK) << id;
        order.push_back(id);
        for (std::uint64_t again : renewed) {
            if (id == again + (again % 2)) { // its own or the next document was the last added
                ASSERT_EQ(engine.DeleteByTerm(TERM_KIND_ITEM_ID, static_cast<std::int64_t>(again)), S_OK) << again;
                ASSERT_EQ(add(again, L"renewed"), S_OK) << again;
                order.erase(std::find(order.begin(), order.end(), again));
                order.push_back(again);
            }
        }
    }
    EXPECT_GE(engine.WorkerCount(), 2u);
    ASSERT_EQ(engine.ReleaseReaderWriter(), S_OK);

    CCLDirectoryPtr directory = MakeCLDirectory(storage);
    std::unique_ptr<lucene::index::IndexReader> reader(lucene::index::IndexReader::open(directory.get(), false));
    EXPECT_EQ(reader->numDocs(), static_cast<int32_t>(kDocuments));
    EXPECT_EQ(LiveDocumentsWith(*reader, L"Body", L"common"), static_cast<int>(kDocuments));
    EXPECT_EQ(LiveDocumentsWith(*reader, L"Body", L"renewed"), static_cast<int>(renewed.size()));
    EXPECT_EQ(LiveDocumentsWith(*reader, L"Body", L"first"), static_cast<int>(kDocuments - renewed.size()));
    for (std::uint64_t id = 1; id <= kDocuments; ++id) {
        SCOPED_TRACE(testing::Message() << "document " << id);
        EXPECT_EQ(LiveDocumentsWith(*reader, L"IS_ID", std::to_wstring(id)), 1);
        const int last = 39 + static_cast<int>(id % 5) * 30;
        for (int k : {0, last / 2, last})
            EXPECT_EQ(LiveDocumentsWith(*reader, L"Body", wordOf(id, k)), 1) << "word " << k;
    }
    // The renewed documents are the ones found by the item id, and the documents are
    // numbered as they were added.
    std::vector<std::uint64_t> numbered;
    for (int32_t doc = 0; doc < reader->maxDoc(); ++doc) {
        if (reader->isDeleted(doc))
            continue;
        lucene::document::Document stored;
        reader->document(doc, stored);
        const std::uint64_t id = std::stoull(stored.get(L"IS_ID"));
        numbered.push_back(id);
        lucene::index::Term* term = _CLNEW lucene::index::Term(L"Body", L"renewed");
        std::unique_ptr<lucene::index::TermDocs> docs(reader->termDocs(term));
        _CLDECDELETE(term);
        bool isRenewed = false;
        while (docs->next())
            isRenewed = isRenewed || docs->doc() == doc;
        docs->close();
        EXPECT_EQ(isRenewed, renewed.count(id) == 1) << id;
    }
    EXPECT_TRUE(numbered == order);
    reader->close();
    EXPECT_EQ(counts->foreign.load(), 0);
}

// Every term of the index with the documents and positions it is found at.
std::map<std::pair<std::wstring, std::wstring>, std::vector<std::pair<int32_t, std::vector<int32_t>>>>
TermPositions(const std::shared_ptr<CVQStorageI>& storage)
{
    std::map<std::pair<std::wstring, std::wstring>, std::vector<std::pair<int32_t, std::vector<int32_t>>>> found;
    CCLDirectoryPtr directory = MakeCLDirectory(storage);
    std::unique_ptr<lucene::index::IndexReader> reader(lucene::index::IndexReader::open(directory.get(), false));
    std::unique_ptr<lucene::index::TermEnum> terms(reader->terms());
    std::unique_ptr<lucene::index::TermPositions> positions(reader->termPositions());
    while (terms->next()) {
        lucene::index::Term* term = terms->term(false);
        auto& list = found[{term->field(), term->text()}];
        positions->seek(term);
        while (positions->next()) {
            list.emplace_back(positions->doc(), std::vector<int32_t>{});
            for (int32_t i = 0; i < positions->freq(); ++i)
                list.back().second.push_back(positions->nextPosition());
        }
    }
    positions->close();
    terms->close();
    reader->close();
    return found;
}

TEST(IdxEngineWorker, TermsAnalysedAheadIndexAsTheWritersOwnAnalysisDoes)
{
    // The workers break texts into terms ahead of the writer, which takes them instead of
    // asking the analyzer: the same terms at the same positions of the same documents as the
    // writer's own analysis of the same fields gives.
    const wchar_t* const texts[] = {
        L"", L"the and of", L"Hello, World! hello-world HELLO_world", L"It's O'Reilly's C++ and C# v2.0.1",
        L"mail me: someone@example.com or http://example.org/a?b=c", L"1234 56.78 0x1F 3rd",
        L"\u00c4rger \u00fcber \u00df \u65e5\u672c\u8a9e", L"a an the to be or not to be that is the question",
        L"   spaced\tout\nlines   ", L"verylongwordverylongwordverylongwordverylongwordverylongword",
    };
    auto viaEngine = std::make_shared<fttest::CTestMemStorage>();
    auto viaWriter = std::make_shared<fttest::CTestMemStorage>();
    CIdxEngineLucene engine;
    ASSERT_EQ(engine.Open(SIndexOpenInfo{viaEngine, std::make_shared<CCLSearchResFieldsConvISImpl>(), 1, false, 0, nullptr, {}}),
              S_OK);
    engine.SetMaxWorkers(3);
    CCLDirectoryPtr directory = MakeCLDirectory(viaWriter);
    CCLAnalyzerImpl analyzer;
    auto writer = std::make_unique<lucene::index::IndexWriter>(directory.get(), &analyzer, true);
    auto counts = std::make_shared<SPieceCalls>();
    std::uint64_t id = 0;
    for (int round = 0; round < 30; ++round) {
        for (const wchar_t* text : texts) {
            ++id;
            const std::wstring body = std::wstring(text) + L" r" + std::to_wstring(round);
            VARIANT streamed;
            streamed.vt = VT_UNKNOWN;
            streamed.punkVal = std::make_shared<CPieceReader>(body, counts);
            std::vector<fttest::SField> fields{{L"IS_ID", FIELD_TERM_STORED, qbwin::MakeVariantUI8(id)},
                                               {L"Body", FIELD_TEXT_OR_STREAM, qbwin::MakeVariantBstr(body)},
                                               {L"Desc", FIELD_TEXT, qbwin::MakeVariantBstr(text)},
                                               {L"Body", FIELD_TEXT_OR_STREAM, streamed}};
            VariantClear(&streamed);
            if (id % 2)
                fields.pop_back(); // documents of plain values, and made ones
            ASSERT_EQ(engine.AddDocument(std::make_shared<fttest::CTestDocReader>(fields)), S_OK);
            lucene::document::Document document;
            for (const fttest::SField& field : fields) {
                HRESULT hr = S_OK;
                const VARIANT value = field.value.vt == VT_UNKNOWN ? qbwin::MakeVariantBstr(body) : field.value;
                document.add(*MakeCLField(SDocFieldInfo{field.name, value.vt, field.kind}, value, hr));
            }
            document.add(*_CLNEW lucene::document::Field(kDocFormatField, kDocFormat, 66));
            writer->addDocument(&document);
        }
    }
    writer->close();
    writer.reset();
    ASSERT_EQ(engine.ReleaseReaderWriter(), S_OK);
    const auto expected = TermPositions(viaWriter);
    EXPECT_GT(expected.size(), 100u);
    EXPECT_TRUE(TermPositions(viaEngine) == expected);
    EXPECT_EQ(Postings(viaEngine), Postings(viaWriter)); // and the stored item ids
}

// The memory storage, refusing to make files once told to: any file, or those whose names
// begin with the prefix (set before the engine uses the storage).
class CFlushRefusingStorage : public fttest::CTestMemStorage {
public:
    HRESULT CreateFile(const std::wstring& name, DWORD access, DWORD disposition,
                       std::shared_ptr<CVQFileI>& file) override
    {
        if (disposition != VQSTG_OPEN_EXISTING &&
            (refuse || (!refusedPrefix.empty() && name.rfind(refusedPrefix, 0) == 0)))
            return E_ACCESSDENIED;
        return CTestMemStorage::CreateFile(name, access, disposition, file);
    }
    std::atomic<bool> refuse{false};
    std::wstring refusedPrefix;
};

TEST(IdxEngineWorker, FlushesOnTheWorkerStoreEveryDocumentOrTellTheirFailure)
{
    // The worker flushes once the added documents pass the bound, while the caller goes on:
    // whether the scan adds more documents after the flush or ends at once, every document
    // reaches the storage, and a flush the storage refuses is told by a later call (the end's
    // at the latest), never answered as success.
    struct SCase {
        const char* name;
        std::uint64_t documents; // added, the bound being 50
        bool refuseWhileAdding;  // every file made until the end
        const wchar_t* refusedPrefix;
    };
    const SCase cases[] = {{"ends right after a flush", 100, false, L""},
                           {"goes on after flushes", 230, false, L""},
                           {"storage refuses the flushes on the way", 230, true, L""},
                           {"storage refuses the last flush before the end", 100, false, L"_1."}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto storage = std::make_shared<CFlushRefusingStorage>();
        storage->refusedPrefix = c.refusedPrefix;
        CIdxEngineLucene engine;
        ASSERT_EQ(engine.Open(SIndexOpenInfo{storage, std::make_shared<CCLSearchResFieldsConvISImpl>(), 0, false, 0, nullptr, {}}),
                  S_OK);
        engine.SetFlushBounds(50, 1u << 20);
        storage->refuse = c.refuseWhileAdding;
        bool failed = false;
        for (std::uint64_t id = 1; id <= c.documents; ++id)
            failed = FAILED(engine.AddDocument(fttest::ItemDoc(id, L"name" + std::to_wstring(id)))) || failed;
        // The storage takes files again before the end: only the flushes on the way failed.
        storage->refuse = false;
        failed = FAILED(engine.ReleaseReaderWriter()) || failed;
        const bool refused = c.refuseWhileAdding || *c.refusedPrefix;
        EXPECT_EQ(failed, refused);
        if (!refused) {
            EXPECT_EQ(ViewIndex(storage, L"IS_ID").numDocs, static_cast<int32_t>(c.documents));
        }
    }
}

TEST(IdxEngineDocuments, DocumentOfOnlyNullValuesIsNotAdded)
{
    auto storage = std::make_shared<fttest::CTestMemStorage>();
    CIdxEngineLucene engine;
    ASSERT_EQ(engine.Open(SIndexOpenInfo{storage, std::make_shared<CCLSearchResFieldsConvISImpl>(), 0, false, 0, nullptr, {}}), S_OK);
    auto nulls = std::make_shared<fttest::CTestDocReader>(std::vector<fttest::SField>{
        {L"IS_ID", FIELD_TERM_STORED, qbwin::MakeVariantNull()}, {L"SDAAls", FIELD_TEXT, qbwin::MakeVariantNull()}});
    EXPECT_EQ(engine.AddDocument(nulls), E_FAIL);
    auto r8 = std::make_shared<fttest::CTestDocReader>(std::vector<fttest::SField>{
        {L"IS_ID", FIELD_TERM_STORED, qbwin::MakeVariantUI8(1)}, {L"Size", FIELD_TEXT, qbwin::MakeVariantR8(2.5)}});
    EXPECT_EQ(engine.AddDocument(r8), E_FAIL);
    ASSERT_EQ(engine.AddDocument(fttest::ItemDoc(3, L"kept")), S_OK);
    ASSERT_EQ(engine.ReleaseReaderWriter(), S_OK);
    EXPECT_EQ(ViewIndex(storage, L"IS_ID").numDocs, 1); // nothing of the failed documents was written
}

TEST(IdxCodes, LibraryErrorNumbersMapToTheFacilityCodes)
{
    const std::pair<int, std::uint32_t> table[] = {
        {1, 0x808C0068}, {2, 0x808C0069}, {3, 0x808C006A}, {4, 0x808C006B}, {5, 0x808C006C},
        {6, 0x808C006D}, {7, 0x808C006E}, {8, 0x808C006F}, {9, 0x808C0070}, {10, 0x808C0072},
        {11, 0x808C0073}, {12, 0x808C0074}, {13, 0x808C0075}, {-1, 0x808C0067}, {0, 0x80004005},
        {14, 0x80004005}, {16, 0x80004005}, {24, 0x80004005}, {99, 0x80004005},
    };
    for (const auto& [number, code] : table)
        EXPECT_EQ(static_cast<std::uint32_t>(MapIndexErrorNumber(number)), code) << "number " << number;
}

} // namespace
