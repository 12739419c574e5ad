/*
 * Turns query text into a tree of CLucene queries by recursive descent. Parse lexes the text and
 * resets the cursor; MatchQuery gathers the clauses of one level, MatchClause resolves a field
 * prefix or recurses into a group, and MatchTerm reads a term with its suffixes. MatchTerm then
 * goes through the Get methods, which the multi-field parser defines in its own way, to the
 * methods that build a query for one field. A null query means there is nothing to search for, and
 * MatchQuery leaves that clause out. m_tokens, m_next and m_depth carry the state between these
 * steps.
 */
#include "fulltext/parser/internal/CCLQueryParserEx.h"

#include "fulltext/analysis/NameFieldText.h"
#include "fulltext/parser/internal/CCLConstantScoreQueryImpl.h"


#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

using lucene::index::Term;
using namespace lucene::search;

namespace RKIdx {

namespace {

// Prefixes, patterns, fuzzy terms and range ends do not pass through the analyzer, so they are
// lower-cased here one character at a time.
std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return text;
}

// A term made for a query: the query takes its own reference, this one is released.
class CTermRef {
public:
    CTermRef(const std::wstring& field, const std::wstring& text)
        : m_term(_CLNEW Term(field.c_str(), text.c_str()))
    {
    }
    ~CTermRef() { _CLDECDELETE(m_term); }
    CTermRef(const CTermRef&) = delete;
    CTermRef& operator=(const CTermRef&) = delete;
    Term* get() const { return m_term; }

private:
    Term* m_term;
};

struct SAnalysedToken {
    std::wstring text;
    int32_t increment = 1;
};

std::vector<SAnalysedToken> Analyse(lucene::analysis::Analyzer& analyzer, const std::wstring& field,
                                    const std::wstring& text)
{
    std::vector<SAnalysedToken> tokens;
    lucene::util::StringReader reader(text.c_str(), static_cast<int32_t>(text.size()), false);
    std::unique_ptr<lucene::analysis::TokenStream> stream(analyzer.tokenStream(field.c_str(), &reader));
    lucene::analysis::Token token;
    try {
        while (stream->next(&token))
            tokens.push_back({std::wstring(token.termBuffer(), token.termLength()), token.getPositionIncrement()});
    } catch (CLuceneError& e) {
        // A CL_ERR_IO error ends the loop but keeps the tokens read so far; other errors go on to
        // the caller.
        if (e.number() != CL_ERR_IO)
            throw;
    }
    stream->close();
    return tokens;
}

} // namespace

// Groups nest at most this deep: each level is a recursion of the parser.
constexpr int kMaxDepth = 100;
// Bounds of typed numbers: far beyond any useful value, and far from overflowing the
// library's position and score arithmetic.
constexpr long kMaxSlop = 1000000;
constexpr double kMaxBoost = 1000000.0;

// Drops a backslash and copies the character after it unchanged: a\:b becomes a:b, and a doubled
// backslash becomes one. A lone backslash at the end stays.
std::wstring DiscardEscapes(const std::wstring& text)
{
    std::wstring result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\\' && i + 1 < text.size())
            ++i;
        result.push_back(text[i]);
    }
    return result;
}

// fieldInfo and modifier may be null, as each use tests them first. The analyzer is dereferenced
// untested in FieldQueryOf, so it must be set before a field query is built.
CCLQueryParserEx::CCLQueryParserEx(std::optional<std::wstring> defaultField, lucene::analysis::Analyzer* analyzer,
                                   CSearchFieldInfoI* fieldInfo, CQueryTermModifierPtr modifier)
    : m_defaultField(std::move(defaultField)), m_analyzer(analyzer), m_fieldInfo(fieldInfo),
      m_modifier(std::move(modifier))
{
}

CLQueryPtr CCLQueryParserEx::Parse(const std::wstring& text)
{
    m_tokens = CCLQueryLexer(text).Lex();
    m_next = 0;
    m_depth = 0;
    if (m_tokens.front().type == QT_EOF)
        ThrowParseError(L"No query given.");
    return MatchQuery(m_defaultField);
}

const SQueryToken& CCLQueryParserEx::Peek() const
{
    // Past the end the list reads as EOF, as the token list of the classic parser does.
    static const SQueryToken kEof{QT_EOF, {}};
    return m_next < m_tokens.size() ? m_tokens[m_next] : kEof;
}

SQueryToken CCLQueryParserEx::Extract()
{
    SQueryToken token = Peek();
    if (m_next < m_tokens.size())
        ++m_next;
    return token;
}

// Unlike Extract, throws past the end of the list or on another type. For "(a" the inner
// MatchQuery takes the EOF, so the call for the closing parenthesis finds no tokens left and
// throws.
SQueryToken CCLQueryParserEx::Match(EQueryTokenType type)
{
    if (m_next >= m_tokens.size())
        ThrowParseError(L"Error: Unexpected end of program");
    const SQueryToken& token = m_tokens[m_next];
    if (token.type != type) {
        wchar_t message[96];
        std::swprintf(message, sizeof message / sizeof message[0], L"Error: Unexpected QueryToken: %d, expected: %d",
                      static_cast<int>(token.type), static_cast<int>(type));
        ThrowParseError(message);
    }
    return Extract();
}

CLQueryPtr CCLQueryParserEx::MatchQuery(const Field& field)
{
    std::vector<SClause> clauses;
    int mods = MatchModifier();
    AddClause(clauses, CONJ_NONE, mods, MatchClause(field));
    while (Peek().type != QT_EOF && Peek().type != QT_RPAREN) {
        const int conj = MatchConjunction();
        mods = MatchModifier();
        CLQueryPtr query = MatchClause(field);
        if (query)
            AddClause(clauses, conj, mods, std::move(query));
    }
    if (Peek().type == QT_EOF)
        Extract();
    if (clauses.size() == 1)
        return std::move(clauses.front().query);
    if (clauses.empty())
        return nullptr;
    // Each clause is released into the BooleanQuery, and the true flag makes that query delete it.
    auto boolean = std::make_unique<BooleanQuery>();
    for (SClause& clause : clauses)
        boolean->add(clause.query.release(), true, clause.required, clause.prohibited);
    return boolean;
}

int CCLQueryParserEx::MatchModifier()
{
    switch (Peek().type) {
    case QT_NOT:
    case QT_MINUS:
        Extract();
        return MOD_NOT;
    case QT_PLUS:
        Extract();
        return MOD_REQ;
    default:
        return MOD_NONE;
    }
}

int CCLQueryParserEx::MatchConjunction()
{
    switch (Peek().type) {
    case QT_AND:
        Extract();
        return CONJ_AND;
    case QT_OR:
        Extract();
        return CONJ_OR;
    default:
        return CONJ_NONE;
    }
}

// Works out the flags of a clause, and may revise those of the one before it, since a conjunction
// is read only after its left side is stored. With OR_OPERATOR, "a AND b" first stores a as
// optional, then makes it required here and adds b as required. With AND_OPERATOR, "a OR b" turns
// a back to optional and adds b as optional. A previous clause that is prohibited keeps its flags.
void CCLQueryParserEx::AddClause(std::vector<SClause>& clauses, int conj, int mods, CLQueryPtr query)
{
    if (!clauses.empty() && conj == CONJ_AND && !clauses.back().prohibited)
        clauses.back().required = true;
    if (!clauses.empty() && m_operator == AND_OPERATOR && conj == CONJ_OR && !clauses.back().prohibited)
        clauses.back().required = false;
    if (!query)
        return;
    bool required = false;
    bool prohibited = mods == MOD_NOT;
    if (m_operator == OR_OPERATOR) {
        required = mods == MOD_REQ || (conj == CONJ_AND && !prohibited);
    } else {
        required = !prohibited && conj != CONJ_OR;
    }
    if (required && prohibited)
        ThrowParseError(L"Clause cannot be both required and prohibited");
    clauses.push_back(SClause{std::move(query), required, prohibited});
}

// A field prefix holds for the whole group after it: title:(a b) searches title for both words, as
// clauseField is handed down to MatchQuery. A word inside may still name its own field.
CLQueryPtr CCLQueryParserEx::MatchClause(const Field& field)
{
    Field clauseField = field;
    if (Peek().type == QT_TERM && m_next + 1 < m_tokens.size() && m_tokens[m_next + 1].type == QT_COLON) {
        const std::wstring name = DiscardEscapes(Extract().text);
        Match(QT_COLON);
        std::wstring resolved;
        clauseField = (m_fieldInfo && m_fieldInfo->ResolveFieldAlias(name, resolved)) ? resolved : name;
    }
    if (Peek().type == QT_LPAREN) {
        Match(QT_LPAREN);
        // The hundredth level passes and the next one throws. The count needs no undoing then,
        // because Parse resets it.
        if (++m_depth > kMaxDepth)
            ThrowParseError(L"Error: Groups nested too deeply");
        CLQueryPtr query = MatchQuery(clauseField);
        --m_depth;
        Match(QT_RPAREN);
        return query;
    }
    return MatchTerm(clauseField);
}

// Lets the field's rules change a token before a query is built, and returns true only when the
// modifier has rewritten it. That result travels as modifierAsked and stops TermQueryStep from
// asking a second time. Without a field nothing is done here, and the question is left to
// TermQueryStep.
bool CCLQueryParserEx::AdjustToken(const Field& field, SQueryToken& token)
{
    if (!field)
        return false;
    if (m_fieldInfo && m_fieldInfo->IsPrefixField(*field) && token.type == QT_TERM) {
        // Takes the form of a typed prefix, so MatchTerm can strip the star again: "abc" becomes
        // "abc*" and is searched as the prefix abc.
        token.text.push_back(L'*');
        token.type = QT_PREFIXTERM;
        return false;
    }
    if (!m_modifier)
        return false;
    if (token.type != QT_TERM && token.type != QT_QUOTED && token.type != QT_NUMBER)
        return false;
    std::wstring output;
    if (!m_modifier->ModifyTerm(*field, token.text, output))
        return false;
    token.text = output;
    if (token.type == QT_QUOTED && !token.text.empty() && token.text.front() != L'"')
        token.type = QT_TERM;
    return true;
}

CLQueryPtr CCLQueryParserEx::MatchTerm(const Field& field)
{
    SQueryToken term = Extract();
    const bool modified = AdjustToken(field, term);
    float boost = 1.0f;
    bool boosted = false;
    // Does nothing unless a caret is next. A negative boost cannot be written: ^-1 lexes as a
    // caret, a minus and a number, so Match throws at the minus.
    auto readBoost = [&]() {
        if (Peek().type == QT_CARAT) {
            Extract();
            const SQueryToken number = Match(QT_NUMBER);
            const double value = std::wcstod(number.text.c_str(), nullptr);
            boost = static_cast<float>(std::isfinite(value) ? std::clamp(value, 0.0, kMaxBoost) : kMaxBoost);
            boosted = true;
        }
    };
    CLQueryPtr query;
    switch (term.type) {
    case QT_TERM:
    case QT_NUMBER:
    case QT_PREFIXTERM:
    case QT_WILDTERM: {
        // The tilde may stand on either side of the boost, so roam~^2 and roam^2~ give the same
        // query.
        bool fuzzy = false;
        if (Peek().type == QT_FUZZY) {
            Extract();
            fuzzy = true;
        }
        if (Peek().type == QT_CARAT) {
            readBoost();
            if (Peek().type == QT_FUZZY) {
                Extract();
                fuzzy = true;
            }
        }
        const std::wstring text = DiscardEscapes(term.text);
        // The token type wins over the tilde: after a prefix or wildcard term it is read but has
        // no effect. A prefix loses its closing star here.
        if (term.type == QT_WILDTERM)
            query = GetWildcardQuery(field, text);
        else if (term.type == QT_PREFIXTERM)
            query = GetPrefixQuery(field, text.substr(0, text.empty() ? 0 : text.size() - 1));
        else if (fuzzy)
            query = GetFuzzyQuery(field, text);
        else
            query = GetFieldQuery(field, text, m_phraseSlop, modified);
        break;
    }
    case QT_RANGEIN:
    case QT_RANGEEX: {
        readBoost();
        const std::wstring inner = term.text.size() >= 2 ? term.text.substr(1, term.text.size() - 2) : std::wstring();
        query = GetRangeQuery(field, inner, term.type == QT_RANGEIN);
        break;
    }
    case QT_QUOTED: {
        int slop = m_phraseSlop;
        if (Peek().type == QT_SLOP) {
            const SQueryToken s = Extract();
            // Skips the tilde, so ~3 gives 3. wcstol returns its largest value on overflow, and
            // the limit is applied before the cast to int.
            slop = static_cast<int>(std::min(std::wcstol(s.text.c_str() + 1, nullptr, 10), kMaxSlop));
        }
        readBoost();
        // Each quote is tested on its own, since AdjustToken may have put in a text that is empty
        // or lacks the closing one.
        std::wstring inner = term.text;
        if (!inner.empty() && inner.front() == L'"')
            inner.erase(0, 1);
        if (!inner.empty() && inner.back() == L'"')
            inner.pop_back();
        query = GetFieldQuery(field, inner, slop, modified);
        break;
    }
    default:
        break;
    }
    if (query && boosted)
        query->setBoost(boost);
    return query;
}

// Prefix fields are tested again here because AdjustToken converts only unquoted terms of a known
// field; numbers, quoted text and clauses without a field arrive unconverted. An empty output from
// the modifier drops the term.
CLQueryPtr CCLQueryParserEx::TermQueryStep(const std::wstring& field, const std::wstring& text, bool askModifier)
{
    if (m_fieldInfo && m_fieldInfo->IsPrefixField(field))
        return PrefixQueryOf(field, text);
    std::wstring output;
    if (askModifier && m_modifier && m_modifier->ModifyTerm(field, text, output)) {
        if (output.empty())
            return nullptr;
        CTermRef term(field, output);
        return std::make_unique<TermQuery>(term.get());
    }
    CTermRef term(field, text);
    return std::make_unique<TermQuery>(term.get());
}

// Chooses the query by how many tokens the analyzer makes and where they stand. No token gives
// null, one goes to TermQueryStep, several in a row make a phrase, and several at one position a
// set of alternatives. A name typed with separators skips the analyzer and is looked up as the
// start of a name tail.
CLQueryPtr CCLQueryParserEx::FieldQueryOf(const std::wstring& field, const std::wstring& text, int slop,
                                          bool modifierAsked)
{
    if (IsNameField(field) && HasNameSeparator(text))
        return NameTailsQueryOf(field, text, STermSelection::PREFIX);
    const std::vector<SAnalysedToken> tokens =
        Analyse(*m_analyzer, field, IsNameField(field) ? BreakNameText(text) : text);
    if (tokens.empty())
        return nullptr;
    if (tokens.size() == 1)
        return TermQueryStep(field, tokens.front().text, !modifierAsked);
    // Counts the distinct positions; an increment of zero puts a token on the same place as the
    // one before. Increments 1, 1, 1 give 3 positions for 3 tokens and make a phrase; 1, 0 gives 1
    // and makes alternatives; 1, 0, 1 gives 2 for 3 tokens, fits neither and throws below.
    std::size_t positions = 1;
    for (std::size_t i = 1; i < tokens.size(); ++i)
        positions += tokens[i].increment > 0 ? 1 : 0;
    if (positions == tokens.size()) {
        auto phrase = std::make_unique<PhraseQuery>();
        for (const SAnalysedToken& token : tokens) {
            CTermRef term(field, token.text);
            phrase->add(term.get());
        }
        phrase->setSlop(slop);
        return phrase;
    }
    if (positions == 1) {
        auto boolean = std::make_unique<BooleanQuery>();
        for (const SAnalysedToken& token : tokens) {
            if (CLQueryPtr query = TermQueryStep(field, token.text, !modifierAsked))
                boolean->add(query.release(), true, false, false);
        }
        return boolean;
    }
    throw CLuceneError(CL_ERR_UnsupportedOperation, L"MultiPhraseQuery NOT Implemented", false);
}

CLQueryPtr CCLQueryParserEx::PrefixQueryOf(const std::wstring& field, const std::wstring& text)
{
    // A name typed with its separators is looked up whole, among the tails of names.
    if (IsNameField(field) && HasNameSeparator(text))
        return NameTailsQueryOf(field, text, STermSelection::PREFIX);
    const std::wstring prefix = Lower(text);
    // The empty fourth value is the place of the upper end, which only a range fills. The last
    // argument spells the query out, as in title:abc*.
    return std::make_unique<CCLConstantScoreQueryImpl>(STermSelection{STermSelection::PREFIX, field, prefix, {}, true},
                                                       field + L":" + prefix + L"*");
}

CLQueryPtr CCLQueryParserEx::WildcardQueryOf(const std::wstring& field, const std::wstring& text)
{
    // A pattern with separators describes a name, not the words the analyzer makes of it.
    if (IsNameField(field) && HasNameSeparator(text))
        return NameTailsQueryOf(field, text, STermSelection::WILDCARD);
    const std::wstring pattern = Lower(text);
    return std::make_unique<CCLConstantScoreQueryImpl>(STermSelection{STermSelection::WILDCARD, field, pattern, {}, true},
                                                       field + L":" + pattern);
}

CLQueryPtr CCLQueryParserEx::NameTailsQueryOf(const std::wstring& field, const std::wstring& text,
                                              STermSelection::EKind kind)
{
    const std::wstring tail = NameTailQueryText(text);
    if (tail.empty())
        return nullptr;
    // A pattern with no literal start ("*.jpg") would read every tail; its literal end is a
    // start among the reversed names.
    if (kind == STermSelection::WILDCARD && tail.find_first_of(L"*?") == 0 &&
        tail.find_last_of(L"*?") + 1 < tail.size()) {
        // For a tail of *.jpg the first and last wildcards are both at index 0 and text follows,
        // so the reversed field is used. For *a* the last wildcard is also the last character, and
        // the name tails are read instead.
        return std::make_unique<CCLConstantScoreQueryImpl>(
            STermSelection{STermSelection::NAME_END, kNameReversedField, tail, {}, true}, field + L":\"" + tail + L"\"");
    }
    return std::make_unique<CCLConstantScoreQueryImpl>(
        STermSelection{kind, kNameTailsField, tail, {}, true},
        field + L":\"" + tail + (kind == STermSelection::PREFIX ? L"\"*" : L"\""));
}

CLQueryPtr CCLQueryParserEx::FuzzyQueryOf(const std::wstring& field, const std::wstring& text)
{
    // The text becomes one term: it is not split into words, even for a name field.
    CTermRef term(field, Lower(text));
    return std::make_unique<FuzzyQuery>(term.get());
}

CLQueryPtr CCLQueryParserEx::RangeQueryOf(const std::wstring& field, const std::wstring& text, bool inclusive)
{
    // "from TO to"; without the word, the first two words.
    std::wstring from;
    std::wstring to;
    // The word must be in upper case with a space on each side; 4 is its length with them. In "1
    // TO 5" it is found at index 1, so the upper end starts at index 5.
    const std::size_t at = text.find(L" TO ");
    if (at != std::wstring::npos) {
        from = text.substr(0, at);
        to = text.substr(at + 4);
    } else {
        // Everything after the first space becomes the upper end: "a b" gives a and b, and "a to
        // b" gives a and "to b". Text without a space gives no query.
        const std::size_t space = text.find(L' ');
        if (space == std::wstring::npos)
            return nullptr;
        from = text.substr(0, space);
        to = text.substr(space + 1);
    }
    auto trim = [](std::wstring s) {
        while (!s.empty() && std::iswspace(static_cast<wint_t>(s.front())))
            s.erase(0, 1);
        while (!s.empty() && std::iswspace(static_cast<wint_t>(s.back())))
            s.pop_back();
        return s;
    };
    from = Lower(trim(DiscardEscapes(from)));
    to = Lower(trim(DiscardEscapes(to)));
    return std::make_unique<CCLConstantScoreQueryImpl>(
        STermSelection{STermSelection::RANGE, field, from, to, inclusive},
        field + (inclusive ? L":[" : L":{") + from + L" TO " + to + (inclusive ? L"]" : L"}"));
}

// With no field in the text and no default field there is nowhere to search, so this and the four
// methods below return null.
CLQueryPtr CCLQueryParserEx::GetFieldQuery(const Field& field, const std::wstring& text, int slop, bool modifierAsked)
{
    return field ? FieldQueryOf(*field, text, slop, modifierAsked) : nullptr;
}

CLQueryPtr CCLQueryParserEx::GetPrefixQuery(const Field& field, const std::wstring& text)
{
    return field ? PrefixQueryOf(*field, text) : nullptr;
}

CLQueryPtr CCLQueryParserEx::GetWildcardQuery(const Field& field, const std::wstring& text)
{
    return field ? WildcardQueryOf(*field, text) : nullptr;
}

CLQueryPtr CCLQueryParserEx::GetFuzzyQuery(const Field& field, const std::wstring& text)
{
    return field ? FuzzyQueryOf(*field, text) : nullptr;
}

CLQueryPtr CCLQueryParserEx::GetRangeQuery(const Field& field, const std::wstring& text, bool inclusive)
{
    return field ? RangeQueryOf(*field, text, inclusive) : nullptr;
}

} // namespace RKIdx
