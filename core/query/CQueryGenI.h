#pragma once
// The generic search query as the core layer sees it: an ordered list of conditions.
// The full-text search's query class implements it.

#include "platform/win/WinTypes.h"

#include <string>

namespace RKGenSearch {

struct SQueryCondition {
    std::wstring field;
    std::wstring value;
    LONG op = 0; // operator code
};

class CQueryGenI {
public:
    virtual ~CQueryGenI() = default;
    // Appends a copy; answers the new condition's index.
    virtual LONG AddCondition(const SQueryCondition& condition) = 0;
};

} // namespace RKGenSearch
