#pragma once
// The query parser: the classic query syntax (fields, AND/OR/NOT, +/-, groups, quoted
// phrases with slop, prefix*, wild?cards, fuzzy~, [ranges], boosts^2) over the lexer,
// with field aliases, a prefix field and a term modifier. Prefixes and wildcards run as
// constant-score filters, so no expansion ever meets the clause limit; a text that
// analyses to one term is a term query, never a phrase of one term. In a name field a text
// with separators ("a.jpg", "annual report.pdf") and every pattern are looked up among the
// tails of names, apart from the analyzer (NameFieldText.h).

#include "fulltext/parser/internal/CCLConstantScoreQueryImpl.h"
#include "fulltext/parser/internal/CCLQueryLexer.h"
#include "fulltext/search/CQueryTermModifierI.h"
#include "fulltext/search/CSearchFieldInfoI.h"

#include <CLucene.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace RKIdx {

using CLQueryPtr = std::unique_ptr<lucene::search::Query>;

class CCLQueryParserEx {
public:
    enum { OR_OPERATOR = 0, AND_OPERATOR = 1 };

    // defaultField empty: no default field. analyzer and fieldInfo must outlive the parser.
    CCLQueryParserEx(std::optional<std::wstring> defaultField, lucene::analysis::Analyzer* analyzer,
                     CSearchFieldInfoI* fieldInfo, CQueryTermModifierPtr modifier);
    virtual ~CCLQueryParserEx() = default;

    void SetDefaultOperator(int op) { m_operator = op; }
    void SetPhraseSlop(int slop) { m_phraseSlop = slop; }
    // Null when the text yields no query; throws CLuceneError on a syntax error.
    CLQueryPtr Parse(const std::wstring& text);

protected:
    using Field = std::optional<std::wstring>;

    // Builders of one kind of query; a multi-field parser spreads an unfielded one over its fields.
    virtual CLQueryPtr GetFieldQuery(const Field& field, const std::wstring& text, int slop, bool modifierAsked);
    virtual CLQueryPtr GetPrefixQuery(const Field& field, const std::wstring& text);
    virtual CLQueryPtr GetWildcardQuery(const Field& field, const std::wstring& text);
    virtual CLQueryPtr GetFuzzyQuery(const Field& field, const std::wstring& text);
    virtual CLQueryPtr GetRangeQuery(const Field& field, const std::wstring& text, bool inclusive);

    // The same for one named field.
    CLQueryPtr FieldQueryOf(const std::wstring& field, const std::wstring& text, int slop, bool modifierAsked);
    CLQueryPtr PrefixQueryOf(const std::wstring& field, const std::wstring& text);
    CLQueryPtr WildcardQueryOf(const std::wstring& field, const std::wstring& text);
    CLQueryPtr FuzzyQueryOf(const std::wstring& field, const std::wstring& text);
    CLQueryPtr RangeQueryOf(const std::wstring& field, const std::wstring& text, bool inclusive);
    // A name or name pattern of a name field among the tails of names (NameFieldText.h).
    CLQueryPtr NameTailsQueryOf(const std::wstring& field, const std::wstring& text, STermSelection::EKind kind);

private:
    struct SClause {
        CLQueryPtr query;
        bool required = false;
        bool prohibited = false;
    };
    enum { MOD_NONE = 0, MOD_NOT = 10, MOD_REQ = 11 };
    enum { CONJ_NONE = 0, CONJ_AND = 1, CONJ_OR = 2 };

    const SQueryToken& Peek() const;
    SQueryToken Extract();
    SQueryToken Match(EQueryTokenType type);

    CLQueryPtr MatchQuery(const Field& field);
    CLQueryPtr MatchClause(const Field& field);
    CLQueryPtr MatchTerm(const Field& field);
    int MatchModifier();
    int MatchConjunction();
    void AddClause(std::vector<SClause>& clauses, int conj, int mods, CLQueryPtr query);
    bool AdjustToken(const Field& field, SQueryToken& token);
    CLQueryPtr TermQueryStep(const std::wstring& field, const std::wstring& text, bool askModifier);

    Field m_defaultField;
    lucene::analysis::Analyzer* m_analyzer;
    CSearchFieldInfoI* m_fieldInfo;
    CQueryTermModifierPtr m_modifier;
    int m_operator = OR_OPERATOR;
    int m_phraseSlop = 0;
    std::vector<SQueryToken> m_tokens;
    std::size_t m_next = 0;
    int m_depth = 0;
};

// The text without its escape characters.
std::wstring DiscardEscapes(const std::wstring& text);

} // namespace RKIdx
