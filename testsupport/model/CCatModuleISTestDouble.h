#pragma once
// An items module that records the dirty marks items give it, in call order.

#include "model/item/CVQCatModuleISI.h"

#include <map>
#include <vector>

class CCatModuleISTestDouble : public CVQCatModuleISI {
public:
    struct SMark {
        ULONGLONG id;
        UINT bits;
        bool operator==(const SMark&) const = default;
    };

    void SetISDirty(ULONGLONG id, UINT changes) override;
    // Not used by the item model's tests.
    HRESULT CreateRootIS(UINT, const SRootTexts&, const std::wstring&, int, ULONGLONG*) override { return E_NOTIMPL; }

    std::vector<SMark> marks;                // every call, in order
    std::map<ULONGLONG, UINT> dirty;         // accumulated bits per id
};
