#pragma once
// Orders items by the extension of their path part, without regard to case (items without
// one first). The type text shown in the column plays no part.

#include "model/sorting/CVQISFieldCompareI.h"

class CVQISFieldCompareFileTypeImpl : public CVQISFieldCompareI {
public:
    // A CVQError on the way gives 0.
    int Compare(const CVQISPtr& first, const CVQISPtr& second) override;
    // Rank 0 when the extension cannot be had, else 1 and the folded extension.
    bool ReadSortKey(const CVQISPtr& item, SISFieldSortKey& key) override;
};
