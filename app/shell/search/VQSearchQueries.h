#pragma once
// What the search commands' queries share: the search kinds and the text query with the
// default field of its unfielded terms.

#include "fulltext/query/CQueryI.h"

#include <string>

namespace QBUI {

inline constexpr std::int32_t kSearchKindTerms = 1;
inline constexpr std::int32_t kSearchKindForm = 2;
inline constexpr std::int32_t kSearchKindQueryText = 3;
// The field of the item names, the default field of a query text.
inline constexpr const wchar_t* kNameField = L"SDAAls";

// A new query of the kind with the text and the name field.
RKGenSearch::CQueryPtr MakeTextQuery(std::int32_t kind, const std::wstring& text);

} // namespace QBUI
