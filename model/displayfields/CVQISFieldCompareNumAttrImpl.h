#pragma once
// Orders items by the number in an attribute, for numbers the tagged value cannot hold
// (signed Longs such as bit rates) and for fields that show one of several attributes
// (media length: "MpLen", else "VidLen"). The first attribute of the list that the item
// has set is read. Items that have none of them come first, then those whose attributes
// are all null, then the numbers.

#include "model/sorting/CVQISFieldCompareI.h"

#include <string>
#include <vector>

class CVQISFieldCompareNumAttrImpl : public CVQISFieldCompareI {
public:
    explicit CVQISFieldCompareNumAttrImpl(std::vector<std::wstring> attrNames) : m_attrNames(std::move(attrNames)) {}

    // -1, 0 or 1; a CVQError on the way gives 0.
    int Compare(const CVQISPtr& first, const CVQISPtr& second) override;
    // Rank 0 for none of the attributes (and when they cannot be read), 1 only null ones,
    // 2 and the number.
    bool ReadSortKey(const CVQISPtr& item, SISFieldSortKey& key) override;

private:
    // 0 none of the attributes, 1 only null ones (or no numbers), 2 a number (in value).
    int Read(const CVQISPtr& item, double& value) const;

    std::vector<std::wstring> m_attrNames;
};
