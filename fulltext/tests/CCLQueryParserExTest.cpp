/*
 * Pins down how search texts become index queries, by comparing each parsed query's printed form,
 * or its error, with an expected string. The fixture gives the parsers an analyzer, a small alias
 * table and a category look-up, and runs them either over one default field or over two fields at
 * once. Separate tests look at the stages below the parser: the lexer's token types and texts, and
 * the analyzer's tokens, which must equal those of the library's StandardAnalyzer. A change in any
 * of these stages can therefore show up as a different printed query.
 */
#include "fulltext/analysis/internal/CCLAnalyzerImpl.h"
#include "fulltext/errors/internal/CLuceneCalls.h"
#include "fulltext/parser/internal/CCLMTMFQueryParserEx.h"
#include "fulltext/parser/internal/CCLQueryLexer.h"
#include "fulltext/parser/internal/CCLQueryParserEx.h"

#include "core/text/VQStrHelpers.h"
#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace RKIdx;

namespace {

// Aliases match in any case, so TITLE and title both give MpTitle. A name that is not in the table
// answers false and the parser keeps it as written, as foo:bar shows. Only SDAAls is a prefix
// field, which is why alias:hol is expected to search for hol*.
class CFieldInfo : public CSearchFieldInfoI {
public:
    bool ResolveFieldAlias(const std::wstring& alias, std::wstring& field) override
    {
        static const std::map<std::wstring, std::wstring> aliases{
            {L"title", L"MpTitle"}, {L"alias", L"SDAAls"}, {L"category", L"IS_CTG"}, {L"ctg", L"IS_CTG"}};
        for (const auto& [name, target] : aliases) {
            if (CompareNoCase(name, alias) == 0) {
                field = target;
                return true;
            }
        }
        return false;
    }
    bool IsPrefixField(const std::wstring& field) override { return field == L"SDAAls"; }
};

// Category names to ids, counting the questions.
class CCategoryModifier : public CQueryTermModifierI {
public:
    // The result says whether the field is one this modifier handles, not whether the name was
    // found: an unknown category answers true with an empty output, and the tests expect no query
    // from that.
    bool ModifyTerm(const std::wstring& field, const std::wstring& text, std::wstring& output) override
    {
        if (field != L"IS_CTG")
            return false;
        // Counted after the field check, so questions about other fields leave the count alone.
        ++calls;
        std::wstring name = text;
        // Quotes are dropped so that a quoted and a bare name compare alike.
        std::erase(name, L'"');
        output = CompareNoCase(name, L"music") == 0 ? L"17" : L"";
        return true;
    }
    int calls = 0;
};

class QueryParserTest : public ::testing::Test {
protected:
    // The parsed query's text, "<null>" for no query, or "error <number>: <message>".
    std::string Parse(const std::wstring& text, std::optional<std::wstring> field, int op = CCLQueryParserEx::OR_OPERATOR)
    {
        try {
            // Each call makes a new parser, but the modifier belongs to the fixture, so its count
            // adds up over the calls of one test.
            CCLQueryParserEx parser(std::move(field), &m_analyzer, &m_info, m_modifier);
            parser.SetDefaultOperator(op);
            return Text(parser.Parse(text));
        } catch (CLuceneError& e) {
            return "error " + std::to_string(e.number()) + ": " + qbwin::WideToUtf8(e.twhat());
        }
    }
    // Like Parse, but unfielded words go to two fields: SDAAls, which searches by prefix, and
    // SDADesc, which does not.
    std::string ParseFields(const std::wstring& text, int op = CCLQueryParserEx::OR_OPERATOR)
    {
        try {
            CCLMTMFQueryParserEx parser({L"SDAAls", L"SDADesc"}, &m_analyzer, &m_info, m_modifier);
            parser.SetDefaultOperator(op);
            return Text(parser.Parse(text));
        } catch (CLuceneError& e) {
            return "error " + std::to_string(e.number()) + ": " + qbwin::WideToUtf8(e.twhat());
        }
    }
    static std::string Text(const CLQueryPtr& query)
    {
        // A text that leaves nothing to search for, such as a lone stop word, parses to a null
        // query, so the pointer is checked before it is printed.
        return query ? qbwin::WideToUtf8(TakeCLString(query->toString())) : "<null>";
    }

    CCLAnalyzerImpl m_analyzer;
    CFieldInfo m_info;
    std::shared_ptr<CCategoryModifier> m_modifier = std::make_shared<CCategoryModifier>();
};

// The text is wide, as the parser takes it; the expected form is narrow, as Parse and ParseFields
// return it.
struct SCase {
    const wchar_t* text;
    const char* expected;
};

TEST_F(QueryParserTest, TextsOverOneDefaultField)
{
    // The rows show where analysis changes the shape of a query. The stop word falls out of "the
    // yellow submarine" while the slop of 3 stays; x\:y is one word to the lexer, but the analyzer
    // splits it, so it becomes the phrase "x y". In the prefix field a single term gets a trailing
    // star, whereas the two terms of "img 1234" remain a plain phrase.
    const SCase cases[] = {
        {L"beatles", "SDADesc:beatles"},
        {L"\"beatles\"", "SDADesc:beatles"}, // one term: a term query, never a phrase of one
        {L"\"the yellow submarine\"~3", "SDADesc:\"yellow submarine\"~3"},
        {L"\"yellow submarine\"", "SDADesc:\"yellow submarine\""},
        {L"title:beatles", "MpTitle:beatles"},
        {L"TITLE:Beatles", "MpTitle:beatles"},
        {L"foo:bar", "foo:bar"},
        {L"MpTitle:x", "MpTitle:x"},
        {L"alias:hol", "ConstantScore(SDAAls:hol*)"},
        {L"alias:HOL*", "ConstantScore(SDAAls:hol*)"},
        {L"alias:\"img 1234\"", "SDAAls:\"img 1234\""},
        {L"alias:IMG_1234.jp", "ConstantScore(SDAAls:\"img_1234.jp\"*)"},
        {L"alias:img_", "ConstantScore(SDAAls:\"img_\"*)"},
        {L"alias:a.JPG", "ConstantScore(SDAAls:\"a.jpg\"*)"},
        {L"alias:*.JPG", "ConstantScore(SDAAls:\"*.jpg\")"},
        {L"alias:IMG_????.jpg", "ConstantScore(SDAAls:\"img_????.jpg\")"},
        {L"alias:\"Annual Report.pdf\"", "ConstantScore(SDAAls:\"annual report.pdf\"*)"},
        {L"alias:._", "<null>"},
        {L"\\*.mp3", "ConstantScore(SDADesc:*.mp3)"},
        {L"*word*", "ConstantScore(SDADesc:*word*)"},
        {L"te?t", "ConstantScore(SDADesc:te?t)"},
        {L"roam~", "SDADesc:roam~0.5"},
        {L"x\\:y", "SDADesc:\"x y\""},
        {L"[alpha TO omega]", "ConstantScore(SDADesc:[alpha TO omega])"},
        {L"{alpha TO omega}", "ConstantScore(SDADesc:{alpha TO omega})"},
        {L"beatles^2", "SDADesc:beatles^2.0"},
        {L"img_1234.jpg", "SDADesc:img_1234.jpg"},
        {L"the", "<null>"},
        {L"AND", "<null>"},
        {L"AND OR", "<null>"},
        {L"(x y) z", "(SDADesc:x SDADesc:y) SDADesc:z"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Parse(c.text, std::wstring(L"SDADesc")), c.expected) << qbwin::WideToUtf8(c.text);
}

TEST_F(QueryParserTest, OperatorsUnderBothDefaults)
{
    // An operator also acts on the clause before it: AND makes that clause required, OR makes it
    // optional. So x AND y OR z under the AND default starts with x and y required, then OR frees
    // y and adds z as optional, giving +D:x D:y D:z. A prohibited clause stays prohibited, as in
    // -x AND y.
    const struct {
        const wchar_t* text;
        const char* underOr;
        const char* underAnd;
    } cases[] = {
        {L"x y", "D:x D:y", "+D:x +D:y"},
        {L"x AND y", "+D:x +D:y", "+D:x +D:y"},
        {L"x && y", "+D:x +D:y", "+D:x +D:y"},
        {L"x OR y", "D:x D:y", "D:x D:y"},
        {L"x || y", "D:x D:y", "D:x D:y"},
        {L"x NOT y", "D:x -D:y", "+D:x -D:y"},
        {L"x !y", "D:x -D:y", "+D:x -D:y"},
        {L"x -y", "D:x -D:y", "+D:x -D:y"},
        {L"+x y", "+D:x D:y", "+D:x +D:y"},
        {L"-x AND y", "-D:x +D:y", "-D:x +D:y"},
        {L"x AND y OR z", "+D:x +D:y D:z", "+D:x D:y D:z"},
        {L"NOT x", "D:x", "D:x"}, // one clause is its query itself
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Parse(c.text, std::wstring(L"D")), c.underOr) << qbwin::WideToUtf8(c.text);
        EXPECT_EQ(Parse(c.text, std::wstring(L"D"), CCLQueryParserEx::AND_OPERATOR), c.underAnd)
            << qbwin::WideToUtf8(c.text);
    }
}

TEST_F(QueryParserTest, SyntaxErrorsCarryTheirMessages)
{
    // The messages are compared whole, with their character codes and positions. In a ] b the
    // bracket is code 93 at position 2, counted from 0. An unterminated string or range reports
    // its opening character and the end of the text: 34 and 5 for the five characters of "open. A
    // closing parenthesis without an opening one is no error: x) gives just x.
    const SCase cases[] = {
        {L"", "error 5: No query given."},
        {L"   ", "error 5: No query given."},
        {L"\"open", "error 5: Unterminated string! 34 5::1"},
        {L"[a TO b", "error 5: Unterminated inclusive range! 91 7::1"},
        {L"{a TO b", "error 5: Unterminated exclusive range! 123 7::1"},
        {L"a ] b", "error 5: Unrecognized char 93 at 2::1."},
        {L"a } b", "error 5: Unrecognized char 125 at 2::1."},
        {L"a\\q", "error 5: Unrecognized escape sequence at 92 2::1"},
        {L"a\\", "error 5: Unrecognized escape sequence at 92 2::1"},
        {L"(x y", "error 5: Error: Unexpected end of program"},
        {L"a^b", "error 5: Error: Unexpected QueryToken: 10, expected: 17"},
        {L"x:(", "error 5: Error: Unexpected end of program"},
        {L"x)", "D:x"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Parse(c.text, std::wstring(L"D")), c.expected) << qbwin::WideToUtf8(c.text);
}

TEST_F(QueryParserTest, HostileTextsAreRefusedOrBounded)
{
    // One hundred nested groups are the most that is accepted, and they collapse to the single
    // term inside.
    EXPECT_EQ(Parse(std::wstring(100, L'(') + L"x" + std::wstring(100, L')'), std::wstring(L"D")), "D:x");
    // The groups are left unclosed here, yet the error is about depth: the limit is met on the way
    // in, before the missing parentheses are noticed.
    EXPECT_EQ(Parse(std::wstring(101, L'(') + L"x", std::wstring(L"D")), "error 5: Error: Groups nested too deeply");
    // 400 digits exceed even the range of a double, so the boost must be capped at 1000000 instead
    // of overflowing.
    EXPECT_EQ(Parse(L"x^" + std::wstring(400, L'9'), std::wstring(L"D")), "D:x^1000000.0");
    // The slop has the same cap; 98 digits fit no built-in integer type.
    EXPECT_EQ(Parse(L"\"x y\"~" + std::wstring(98, L'9'), std::wstring(L"D")), "D:\"x y\"~1000000");
}

TEST_F(QueryParserTest, MultiFieldSpreadsUnfieldedTermsOverEveryField)
{
    // An unfielded word becomes one clause per field, in the order the fields were given, and each
    // field applies its own rules: hol is a prefix in SDAAls and a whole term in SDADesc. A word
    // with a field of its own, like title:beatles, is not spread. With several words, each word's
    // clauses form a group.
    const SCase cases[] = {
        {L"hol", "ConstantScore(SDAAls:hol*) SDADesc:hol"},
        {L"img", "ConstantScore(SDAAls:img*) SDADesc:img"},
        {L"\"summer beach\"~2", "SDAAls:\"summer beach\"~2 SDADesc:\"summer beach\"~2"},
        {L"song.mp3", "ConstantScore(SDAAls:\"song.mp3\"*) SDADesc:song.mp3"},
        {L"*.mp3", "ConstantScore(SDAAls:\"*.mp3\") ConstantScore(SDADesc:*.mp3)"},
        {L"*Port*", "ConstantScore(SDAAls:*port*) ConstantScore(SDADesc:*port*)"},
        {L"bea*", "ConstantScore(SDAAls:bea*) ConstantScore(SDADesc:bea*)"},
        {L"title:beatles", "MpTitle:beatles"},
        {L"hol beach", "(ConstantScore(SDAAls:hol*) SDADesc:hol) (ConstantScore(SDAAls:beach*) SDADesc:beach)"},
        {L"the", "<null>"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(ParseFields(c.text), c.expected) << qbwin::WideToUtf8(c.text);
    // The AND default applies between the words, not between the fields: each group is required,
    // but a match in either field satisfies it.
    EXPECT_EQ(ParseFields(L"hol beach", CCLQueryParserEx::AND_OPERATOR),
              "+(ConstantScore(SDAAls:hol*) SDADesc:hol) +(ConstantScore(SDAAls:beach*) SDADesc:beach)");
}

TEST_F(QueryParserTest, CategoryNamesAreAskedOnceAndBecomeIds)
{
    // No default field is given, so the text has to name its own.
    EXPECT_EQ(Parse(L"ctg:Music", std::nullopt), "IS_CTG:17");
    EXPECT_EQ(m_modifier->calls, 1);
    EXPECT_EQ(Parse(L"category:\"MUSIC\"", std::nullopt), "IS_CTG:17");
    // A name without an id drops the clause, and with no other clause the whole query is null.
    EXPECT_EQ(Parse(L"ctg:\"x\"", std::nullopt), "<null>");
    EXPECT_EQ(Parse(L"ctg:nothing", std::nullopt), "<null>");
    // The look-up also applies when the category field is the default one and the text names no
    // field.
    EXPECT_EQ(Parse(L"Music", std::wstring(L"IS_CTG")), "IS_CTG:17");
    EXPECT_EQ(Parse(L"ctg:Music beatles", std::wstring(L"SDADesc")), "IS_CTG:17 SDADesc:beatles");
    // The parses above have raised the count, so it is cleared before checking that an ordinary
    // field asks nothing about categories.
    m_modifier->calls = 0;
    EXPECT_EQ(Parse(L"beatles", std::wstring(L"SDADesc")), "SDADesc:beatles");
    EXPECT_EQ(m_modifier->calls, 0);
}

TEST(QueryLexer, TokenTypes)
{
    // Operators count in lower case too, and as && and ||. What ~ means depends on what precedes
    // it: slop after a quoted text, fuzzy after a word. A whole range is a single token, and each
    // list ends with QT_EOF.
    const struct {
        const wchar_t* text;
        std::vector<EQueryTokenType> types;
    } cases[] = {
        {L"a AND b or c && d || e not f", {QT_TERM, QT_AND, QT_TERM, QT_OR, QT_TERM, QT_AND, QT_TERM, QT_OR, QT_TERM, QT_NOT, QT_TERM, QT_EOF}},
        {L"+a -b !c (d) e:f g^2", {QT_PLUS, QT_TERM, QT_MINUS, QT_TERM, QT_NOT, QT_TERM, QT_LPAREN, QT_TERM, QT_RPAREN, QT_TERM, QT_COLON, QT_TERM, QT_TERM, QT_CARAT, QT_NUMBER, QT_EOF}},
        {L"pre* *mid* wi?d \\*.mp3 1999 \"q x\"~4 w~ [a TO b] {a TO b}", {QT_PREFIXTERM, QT_WILDTERM, QT_WILDTERM, QT_WILDTERM, QT_NUMBER, QT_QUOTED, QT_SLOP, QT_TERM, QT_FUZZY, QT_RANGEIN, QT_RANGEEX, QT_EOF}},
    };
    for (const auto& c : cases) {
        std::vector<EQueryTokenType> types;
        for (const SQueryToken& token : CCLQueryLexer(c.text).Lex())
            types.push_back(token.type);
        EXPECT_EQ(types, c.types) << qbwin::WideToUtf8(c.text);
    }
    // Token texts are kept raw: the backslash, the quotes and the tilde are still there, so
    // removing them is left to the code that reads the tokens.
    const auto tokens = CCLQueryLexer(L"\\*.mp3 \"a b\"~12").Lex();
    EXPECT_EQ(tokens[0].text, L"\\*.mp3");
    EXPECT_EQ(tokens[1].text, L"\"a b\"");
    EXPECT_EQ(tokens[2].text, L"~12");
}

} // namespace

namespace {

// Every token of the text as the analyzer gives it: term, offsets, position increment, type.
std::vector<std::wstring> TokensOf(lucene::analysis::Analyzer& analyzer, const std::wstring& text)
{
    std::vector<std::wstring> tokens;
    // The reader is told not to copy the characters, so the text must outlive it.
    lucene::util::StringReader reader(text.c_str(), static_cast<int32_t>(text.size()), false);
    std::unique_ptr<lucene::analysis::TokenStream> stream(analyzer.tokenStream(L"Body", &reader));
    lucene::analysis::Token token;
    // The same token object is filled again on each round, so its values are copied into a string
    // before the next call.
    while (stream->next(&token)) {
        // All properties go into one string, so that one comparison covers them: a term quick at
        // offsets 4 to 9 starts with quick|4-9+, then come its position increment and its type.
        tokens.push_back(std::wstring(token.termBuffer()) + L"|" + std::to_wstring(token.startOffset()) + L"-" +
                         std::to_wstring(token.endOffset()) + L"+" + std::to_wstring(token.getPositionIncrement()) +
                         L"|" + token.type());
    }
    stream->close();
    return tokens;
}

} // namespace

TEST(AnalyzerChain, GivesTheLibraryAnalyzersTokensExactly)
{
    // Stop words in every case and length, words that begin or contain one, runs of them,
    // and the tokenizer's other kinds (numbers, acronyms, mails, hosts, apostrophes,
    // non-Latin letters).
    std::wstring text =
        L"The quick brown fox jumps over THE lazy dog; a an and are as at be but by for if in into is it no not of "
        L"on or such that the their then there these they this to was will with. Them theirs thence An AND Into "
        L"isn't it's O'Reilly's U.S.A. I.B.M. then... 3.14 2026-12-18 mail@example.org www.example.com x the-the "
        L"a1 to2 wasp withheld ThE tHeIr Über straße ΑΒΓ δ 東京 for\tif\nin\r\nis ab abc abcd abcde abcdef t th "
        L"AT&T C++ C# the_the 0x1F _a_ a's";
    // Adds 50 different words, each followed by one or two stop words: i = 0 gives w0 into it, i =
    // 1 gives w919 the, i = 2 gives w838 the.
    for (int i = 0; i < 50; ++i)
        text += L" w" + std::to_wstring(i * 7919 % 1000) + (i % 3 ? L" the" : L" into it");
    lucene::analysis::standard::StandardAnalyzer library;
    CCLAnalyzerImpl ours;
    const std::vector<std::wstring> expected = TokensOf(library, text);
    // Makes sure the comparison is about a real number of tokens; two empty lists would be equal
    // as well.
    EXPECT_GT(expected.size(), 80u);
    EXPECT_EQ(TokensOf(ours, text), expected);
    // And through the stream the index reuses.
    lucene::util::StringReader reader(text.c_str(), static_cast<int32_t>(text.size()), false);
    // The analyzer keeps this stream for reuse, so unlike the one in TokensOf it is not deleted
    // here.
    lucene::analysis::TokenStream* reused = ours.reusableTokenStream(L"Body", &reader);
    std::vector<std::wstring> terms;
    lucene::analysis::Token token;
    while (reused->next(&token))
        terms.emplace_back(token.termBuffer());
    // An assertion, because the loop below indexes expected by the positions of terms.
    ASSERT_EQ(terms.size(), expected.size());
    // Only the terms are compared here. Cutting at the first bar is exact because the text itself
    // contains none.
    for (std::size_t i = 0; i < terms.size(); ++i)
        EXPECT_EQ(terms[i], expected[i].substr(0, expected[i].find(L'|'))) << i;
}
