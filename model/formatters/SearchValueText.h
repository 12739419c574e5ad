#pragma once
// Display text of a search-result field value (as the full-text search's field
// converters hand it back).

#include "core/query/CResultI.h"

#include <string>

// Integers as unsigned decimal, times as "%x %H:%M" in local time (empty when out of
// range), texts as they are, booleans as "Yes" / "No".
std::wstring GenSearchValueToText(const RKGenSearch::Value& value);
