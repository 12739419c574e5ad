#pragma once
// Conditions added to a generic search query.

#include "core/query/CQueryGenI.h"

// Operator code 0; answers the condition's index.
LONG AddQueryTerm(RKGenSearch::CQueryGenI& query, const std::wstring& field, const std::wstring& value);
LONG AddQueryTermOfKind(RKGenSearch::CQueryGenI& query, const std::wstring& field, const std::wstring& value, LONG op);
