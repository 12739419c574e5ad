/*
 * Builds the query that both text searches start from; a field list, term operator or hit limit is
 * set later by the callers.
 */
#include "app/shell/search/VQSearchQueries.h"

#include "fulltext/query/CQueryGenImpl.h"

namespace QBUI {

RKGenSearch::CQueryPtr MakeTextQuery(std::int32_t kind, const std::wstring& text)
{
    auto query = std::make_shared<RKGenSearch::CQueryGenImpl>();
    query->SetParam(RKGenSearch::QPARAM_KIND, kind);
    query->SetParam(RKGenSearch::QPARAM_TEXT, text);
    query->SetParam(RKGenSearch::QPARAM_FIELD, std::wstring(kNameField));
    return query;
}

} // namespace QBUI
