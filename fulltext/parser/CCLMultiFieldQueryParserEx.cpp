/*
 * Searches several fields for a clause that names none. The base parser does the parsing and calls
 * the Get methods here with the clause's field, which is empty when the text gave none. OverFields
 * then builds one query per configured field through FieldQueryOf and its siblings in the base
 * class, and joins them as optional clauses, so a match in one field is enough.
 */
#include "fulltext/parser/internal/CCLMultiFieldQueryParserEx.h"

namespace RKIdx {

CCLMultiFieldQueryParserEx::CCLMultiFieldQueryParserEx(std::vector<std::wstring> fields,
                                                       lucene::analysis::Analyzer* analyzer,
                                                       CSearchFieldInfoI* fieldInfo, CQueryTermModifierPtr modifier)
    : CCLQueryParserEx(std::nullopt, analyzer, fieldInfo, std::move(modifier)), m_fields(std::move(fields))
{
}

template <typename Make>
CLQueryPtr CCLMultiFieldQueryParserEx::OverFields(const Field& field, Make&& make)
{
    if (field)
        return make(*field);
    auto boolean = std::make_unique<lucene::search::BooleanQuery>();
    for (const std::wstring& name : m_fields) {
        if (CLQueryPtr query = make(name))
            boolean->add(query.release(), true, false, false);
    }
    // When no field yields a query, null is returned rather than an empty BooleanQuery, since
    // MatchQuery leaves a null clause out.
    if (boolean->getClauseCount() == 0)
        return nullptr;
    return boolean;
}

// modifierAsked is false for a clause without a field, because AdjustToken skips it, so
// TermQueryStep can still ask the modifier for each field.
CLQueryPtr CCLMultiFieldQueryParserEx::GetFieldQuery(const Field& field, const std::wstring& text, int slop,
                                                     bool modifierAsked)
{
    return OverFields(field, [&](const std::wstring& name) { return FieldQueryOf(name, text, slop, modifierAsked); });
}

CLQueryPtr CCLMultiFieldQueryParserEx::GetPrefixQuery(const Field& field, const std::wstring& text)
{
    return OverFields(field, [&](const std::wstring& name) { return PrefixQueryOf(name, text); });
}

CLQueryPtr CCLMultiFieldQueryParserEx::GetWildcardQuery(const Field& field, const std::wstring& text)
{
    return OverFields(field, [&](const std::wstring& name) { return WildcardQueryOf(name, text); });
}

CLQueryPtr CCLMultiFieldQueryParserEx::GetFuzzyQuery(const Field& field, const std::wstring& text)
{
    return OverFields(field, [&](const std::wstring& name) { return FuzzyQueryOf(name, text); });
}

CLQueryPtr CCLMultiFieldQueryParserEx::GetRangeQuery(const Field& field, const std::wstring& text, bool inclusive)
{
    return OverFields(field, [&](const std::wstring& name) { return RangeQueryOf(name, text, inclusive); });
}

} // namespace RKIdx
