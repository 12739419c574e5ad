#pragma once
// Orders items by their field texts without regard to case. An item whose value cannot be
// had comes first; an item without a text (null or empty) compares equal to every item.

#include "model/sorting/CVQISFieldCompareI.h"
#include "model/displayfields/CVQISFieldTextGenI.h"

class CVQISFieldCompareStrNoCaseImpl : public CVQISFieldCompareI {
public:
    explicit CVQISFieldCompareStrNoCaseImpl(CVQISFieldTextGenPtr generator) : m_generator(std::move(generator)) {}

    // A CVQError on the way gives 0.
    int Compare(const CVQISPtr& first, const CVQISPtr& second) override;
    // Rank 0 for a value that cannot be had, 1 no text, 2 the folded text.
    bool ReadSortKey(const CVQISPtr& item, SISFieldSortKey& key) override;

private:
    CVQISFieldTextGenPtr m_generator;
};
