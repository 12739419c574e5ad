// The full-text query syntax typed by users (and kept in saved searches): the text is parsed
// by the field-list parser and by the one-field parser; a syntax error is refused with the
// parse error, every parsed query runs against a small index without fault, and parsing
// the same text again gives the same query.

#include "fulltext/analysis/internal/CCLAnalyzerImpl.h"
#include "fulltext/errors/internal/CLuceneCalls.h"
#include "fulltext/parser/internal/CCLMTMFQueryParserEx.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/win/StrConv.h"

#include <CLucene/store/RAMDirectory.h>

#include <memory>
#include <string>

// CLucene 2.3.3.4 leaks inside a search in two cases that ordinary queries reach: a boolean
// query whose required clause matches no term leaves the scorers made for the clauses before
// it, and rewriting a boolean query that holds a fuzzy query keeps a copy of the fuzzy query
// (with a reference to the term we made for it). Both are the library's; the library has no
// frame pointers, so the slow unwinder is needed to see the functions named here.
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:lucene::search::IndexSearcher::_search\nleak:RKIdx::CCLQueryParserEx::FuzzyQueryOf\n";
}

namespace {

class CFieldInfo : public RKIdx::CSearchFieldInfoI {
public:
    bool ResolveFieldAlias(const std::wstring& alias, std::wstring& field) override
    {
        if (alias == L"alias" || alias == L"ctg") {
            field = alias == L"alias" ? L"SDAAls" : L"IS_CTG";
            return true;
        }
        return false;
    }
    bool IsPrefixField(const std::wstring& field) override { return field == L"SDAAls"; }
};

class CCategories : public RKIdx::CQueryTermModifierI {
public:
    bool ModifyTerm(const std::wstring& field, const std::wstring& text, std::wstring& output) override
    {
        if (field != L"IS_CTG")
            return false;
        output = text.find(L"music") != std::wstring::npos ? L"17" : L"";
        return true;
    }
};

// A small index made once: names, descriptions and categories.
struct SIndex {
    SIndex()
    {
        lucene::index::IndexWriter writer(&directory, &analyzer, true);
        const wchar_t* rows[][3] = {{L"1", L"img 1234 jpg", L"holiday at the beach"},
                                    {L"2", L"song mp3", L"beatles yellow submarine"},
                                    {L"3", L"holland txt", L"a b c d e f"}};
        for (const auto& row : rows) {
            lucene::document::Document doc;
            doc.add(*_CLNEW lucene::document::Field(L"IS_ID", row[0], 1 | 64));
            doc.add(*_CLNEW lucene::document::Field(L"SDAAls", row[1], 2 | 32));
            doc.add(*_CLNEW lucene::document::Field(L"SDADesc", row[2], 2 | 32));
            doc.add(*_CLNEW lucene::document::Field(L"IS_CTG", L"17", 2 | 32));
            writer.addDocument(&doc);
        }
        writer.close();
        searcher = std::make_unique<lucene::search::IndexSearcher>(&directory);
    }
    lucene::store::RAMDirectory directory;
    RKIdx::CCLAnalyzerImpl analyzer;
    std::unique_ptr<lucene::search::IndexSearcher> searcher;
};

SIndex& Index()
{
    static SIndex* index = new SIndex(); // kept for the process: the fuzzer never exits cleanly
    return *index;
}

// The query's text, or why it was refused ("error <number>").
std::wstring ParseAndRun(const std::wstring& text, bool fieldList)
{
    static CFieldInfo info;
    auto modifier = std::make_shared<CCategories>();
    SIndex& index = Index();
    try {
        RKIdx::CLQueryPtr query;
        if (fieldList) {
            RKIdx::CCLMTMFQueryParserEx parser({L"SDAAls", L"SDADesc"}, &index.analyzer, &info, modifier);
            parser.SetDefaultOperator(RKIdx::CCLQueryParserEx::AND_OPERATOR);
            query = parser.Parse(text);
        } else {
            RKIdx::CCLQueryParserEx parser(std::wstring(L"SDADesc"), &index.analyzer, &info, modifier);
            query = parser.Parse(text);
        }
        if (!query)
            return L"<null>";
        std::wstring shown = RKIdx::TakeCLString(query->toString());
        std::unique_ptr<lucene::search::TopDocs> hits(index.searcher->_search(query.get(), nullptr, 10));
        QB_FUZZ_CHECK(hits && hits->scoreDocsLength <= 3);
        return shown;
    } catch (CLuceneError& e) {
        // Syntax errors, an unsupported phrase and the clause limit are the expected refusals.
        QB_FUZZ_CHECK(e.number() == CL_ERR_Parse || e.number() == CL_ERR_UnsupportedOperation ||
                      e.number() == CL_ERR_TooManyClauses);
        return L"error " + std::to_wstring(e.number());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    const std::wstring text = qbwin::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const bool fieldList : {true, false}) {
        const std::wstring first = ParseAndRun(text, fieldList);
        QB_FUZZ_CHECK(ParseAndRun(text, fieldList) == first);
    }
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    const char* seeds[] = {
        "beatles",
        "\"beatles\"",
        "alias:hol AND descr:beach",
        "title:(yellow OR submarine) -img",
        "\\*.mp3 *word* te?t roam~ beach^2",
        "[alpha TO omega] {a TO z}",
        "\"yellow submarine\"~3 +song !holland",
        "ctg:\"music\" ctg:x",
        "(((a b) c) d) || e && f",
        "\"unterminated",
    };
    int n = 0;
    for (const char* seed : seeds)
        sink.Add("query-" + std::to_string(n++), std::string_view(seed));
}
