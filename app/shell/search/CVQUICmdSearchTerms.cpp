/*
 * Builds a text query, adds the field list and the way terms combine, and leaves the running and
 * the limit to the base's RunQuery.
 */
#include "app/shell/search/CVQUICmdSearchTerms.h"

#include "app/shell/search/VQSearchQueries.h"
#include "catalog/search/CatalogTermModifier.h"

namespace QBUI {

RKGenSearch::CQueryPtr CVQUICmdSearchTerms::BuildQuery(const std::wstring& text, const std::wstring& fields,
                                                       DWORD termKind)
{
    auto query = MakeTextQuery(kSearchKindTerms, text);
    // MakeTextQuery has already set the name field as QPARAM_FIELD; the list goes beside it in a
    // parameter of its own.
    query->SetParam(RKGenSearch::QPARAM_FIELD_LIST, fields);
    query->SetParam(RKGenSearch::QPARAM_DEFAULT_OP, static_cast<std::int32_t>(termKind));
    return query;
}

HRESULT CVQUICmdSearchTerms::Run(const std::wstring& text, const std::wstring& fields, DWORD termKind)
{
    return RunQuery(BuildQuery(text, fields, termKind));
}

RKIdx::CQueryTermModifierPtr CVQUICmdSearchTerms::GetTermModifier(const CVQCatalog& catalog) const
{
    return MakeCategoryTermModifier(catalog);
}

} // namespace QBUI
