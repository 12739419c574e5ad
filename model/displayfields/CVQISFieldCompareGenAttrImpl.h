#pragma once
// Orders items by their field values: an item whose value cannot be had first, then null
// values, then the values themselves (numbers and times by value, texts by code unit).
// Values of two different kinds compare equal.

#include "model/sorting/CVQISFieldCompareI.h"
#include "model/displayfields/CVQISFieldTextGenI.h"

class CVQISFieldCompareGenAttrImpl : public CVQISFieldCompareI {
public:
    explicit CVQISFieldCompareGenAttrImpl(CVQISFieldTextGenPtr generator) : m_generator(std::move(generator)) {}

    // -1, 0 or 1; a CVQError on the way gives 0.
    int Compare(const CVQISPtr& first, const CVQISPtr& second) override;
    // Rank 0 for a value that cannot be had, 1 null, 2 a value.
    bool ReadSortKey(const CVQISPtr& item, SISFieldSortKey& key) override;

private:
    CVQISFieldTextGenPtr m_generator;
};

// -1, 0 or 1 for two values as the value comparer orders them (null first).
int CompareRKAttrVariants(const RKAttrVariant& a, const RKAttrVariant& b);

// The key of the generator's value for the item: rank 0 when it cannot be had, 1 null, 2 a
// value (a text folded when foldTexts, for a comparer without case).
SISFieldSortKey ReadFieldValueKey(CVQISFieldTextGenI& generator, const CVQISPtr& item, bool foldTexts);

// Asks the generator for the values of both items (each starting as unsigned 0) and
// orders them with compareValues; an item whose value cannot be had comes first. A
// CVQError on the way gives 0.
int CompareFieldValues(CVQISFieldTextGenI& generator, const CVQISPtr& first, const CVQISPtr& second,
                       int (*compareValues)(const RKAttrVariant& a, const RKAttrVariant& b));
