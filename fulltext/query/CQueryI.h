#pragma once
// The generic search query that the search commands fill and the searcher reads: an
// ordered list of term conditions and a set of numbered parameters with tagged values.

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace RKGenSearch {

// Tags 0 to 3: a 32-bit integer, a boolean, a 64-bit integer, a wide string. Reading
// another tag than the one held throws std::bad_variant_access.
using CTaggedValue = std::variant<std::int32_t, bool, std::int64_t, std::wstring>;

struct STermCondition {
    std::wstring field;
    std::wstring text;
    std::int32_t op = 0; // 0 AND, 1 OR, anything else AND
};

class CQueryI {
public:
    virtual ~CQueryI() = default;
    // Appends a copy; answers its index.
    virtual std::size_t AddTerm(const STermCondition& term) = 0;
    virtual std::size_t GetTermCount() const = 0;
    // Throws CVQError(E_INVALIDARG) for an index at or above the count.
    virtual void GetTerm(std::size_t index, STermCondition& term) const = 0;
    virtual bool GetParam(std::int32_t id, CTaggedValue& value) const = 0;
    // Replaces an earlier value of the id.
    virtual void SetParam(std::int32_t id, const CTaggedValue& value) = 0;
    virtual std::size_t GetParamCount() const = 0;
};

using CQueryPtr = std::shared_ptr<CQueryI>;

// Parameter ids the searcher reads.
enum : std::int32_t {
    QPARAM_KIND = 1,         // 1 text over a field list, 2 term conditions, 3 text over one field
    QPARAM_TEXT = 2,         // kinds 1 and 3
    QPARAM_FIELD = 3,        // kind 3
    QPARAM_COMBINE = 4,      // kind 2: 0 every condition required, else any suffices
    QPARAM_DEFAULT_OP = 5,   // kind 1: 0 AND, else OR
    QPARAM_FIELD_LIST = 6,   // kind 1: names separated by ';', ',' or ' '
    QPARAM_MAX_HITS = 7,     // absent, -1 or 0: every document
};

} // namespace RKGenSearch
