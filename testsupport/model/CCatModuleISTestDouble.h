#pragma once
// An items module that records the dirty marks items give it, in call order, and hands
// out the items entered in its map (by id) and its roots (by kind).

#include "model/item/CVQCatModuleISI.h"

#include <map>
#include <set>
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
    // E_FAIL for an id that is not in items or is in failingIds.
    HRESULT GetIS(ULONGLONG id, std::shared_ptr<CVQISI>& item) override;
    HRESULT GetParentIDOf(ULONGLONG id, ULONGLONG& parentId) override;
    HRESULT GetRootIS(UINT kind, std::shared_ptr<CVQISI>& item) override;

    std::vector<SMark> marks;                // every call, in order
    std::map<ULONGLONG, UINT> dirty;         // accumulated bits per id
    std::map<ULONGLONG, std::shared_ptr<CVQISI>> items;
    std::map<UINT, ULONGLONG> roots;         // root id per kind
    std::set<ULONGLONG> failingIds;          // GetIS and GetParentIDOf fail for these
    int getISCalls = 0;
    int parentIDCalls = 0;
};
