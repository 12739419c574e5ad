#pragma once
// The comparer of a display field: orders two items by the field's value (below 0 the
// first comes before the second, above 0 after it). A comparer need not be a strict weak
// order (a row without a text compares equal to every row); the sorts stay safe whatever
// it answers.
//
// A comparer that orders by a value read from each item also gives that value as a sort
// key, so that a sort of many items reads each item once instead of twice per comparison.

#include "model/attributes/RKAttrVariant.h"
#include "model/item/CVQISI.h"

#include <memory>

// What a comparer reads of one item. Keys order by rank (the comparer's groups: value not
// to be had, null, ...), then by the kind of value, then by the value (texts by code unit,
// so comparers without case keep them folded).
struct SISFieldSortKey {
    int rank = 0;
    RKAttrVariant value{std::monostate{}};
};

// -1, 0 or 1: the order of two keys, a strict weak order (a NaN after every number).
int CompareSortKeys(const SISFieldSortKey& a, const SISFieldSortKey& b);

class CVQISFieldCompareI {
public:
    virtual ~CVQISFieldCompareI() = default;
    virtual int Compare(const CVQISPtr& first, const CVQISPtr& second) = 0;
    // The item's key, ordered by CompareSortKeys as Compare orders the items, except where
    // Compare is no strict weak order (values of different kinds, or a missing text, equal to
    // every value): the keys then order by rank and kind. False: the comparer has no keys
    // and sorts call Compare.
    virtual bool ReadSortKey(const CVQISPtr& item, SISFieldSortKey& key);
};

using CVQISFieldComparePtr = std::shared_ptr<CVQISFieldCompareI>;
