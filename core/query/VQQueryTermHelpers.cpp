/*
 * Packs field, value and operator code into one condition and passes it to the query, whose index
 * comes back.
 */
#include "core/query/VQQueryTermHelpers.h"

LONG AddQueryTerm(RKGenSearch::CQueryGenI& query, const std::wstring& field, const std::wstring& value)
{
    return AddQueryTermOfKind(query, field, value, 0);
}

LONG AddQueryTermOfKind(RKGenSearch::CQueryGenI& query, const std::wstring& field, const std::wstring& value, LONG op)
{
    return query.AddCondition(RKGenSearch::SQueryCondition{field, value, op});
}
