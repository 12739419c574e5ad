#pragma once
// The multi-field parser with no default field: every unfielded term is searched in all
// the listed fields. The search of a text over a field list uses it.

#include "fulltext/parser/internal/CCLMultiFieldQueryParserEx.h"

namespace RKIdx {

class CCLMTMFQueryParserEx : public CCLMultiFieldQueryParserEx {
public:
    using CCLMultiFieldQueryParserEx::CCLMultiFieldQueryParserEx;
};

} // namespace RKIdx
