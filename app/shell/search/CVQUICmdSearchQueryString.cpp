/*
 * Wraps the typed text in a query of the query-text kind and hands it to RunQuery, which calls
 * back GetTermModifier before the worker starts.
 */
#include "app/shell/search/CVQUICmdSearchQueryString.h"

#include "app/shell/search/VQSearchQueries.h"
#include "catalog/search/CatalogTermModifier.h"

namespace QBUI {

RKGenSearch::CQueryPtr CVQUICmdSearchQueryString::BuildQuery(const std::wstring& text)
{
    return MakeTextQuery(kSearchKindQueryText, text);
}

HRESULT CVQUICmdSearchQueryString::Run(const std::wstring& text)
{
    return RunQuery(BuildQuery(text));
}

RKIdx::CQueryTermModifierPtr CVQUICmdSearchQueryString::GetTermModifier(const CVQCatalog& catalog) const
{
    return MakeCategoryTermModifier(catalog);
}

} // namespace QBUI
