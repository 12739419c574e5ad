#pragma once
// The two texts made from an item's categories.

#include "model/categories/CVQISCategoryI.h"
#include "model/categories/CVQSPCollI.h"

#include <string>

// The names sorted without regard to case and joined by "; " (the categories column and
// the properties grid). Categories that no longer exist are left out.
std::wstring GetCtgNamesText(CVQSPCollI<CVQISCategoryPtr>& categories);
// The ids ascending, each once, as decimal text (read as unsigned) separated by one blank
// (the full-text index and the search commands).
std::wstring GetCtgIDsText(CVQSPCollI<CVQISCategoryPtr>& categories);
