#pragma once
// An items module that records the dirty marks items give it, in call order, and hands
// out the items entered in its map (by id) and its roots (by kind).

#include "testsupport/model/CVQCatModuleISNullImpl.h"

#include <functional>
#include <map>
#include <set>
#include <vector>

class CCatModuleISTestDouble : public CVQCatModuleISNullImpl {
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
    HRESULT GetISParentID(ULONGLONG id, ULONGLONG& parentId) override;
    HRESULT GetRootIS(UINT kind, std::shared_ptr<CVQISI>& item) override;
    // createIS's answer (E_NOTIMPL when it is not set); a new item is entered in items.
    HRESULT CreateIS(std::shared_ptr<CVQISI>& item) override;
    // attachResult when it fails; else the parent adds the item, which becomes stored.
    HRESULT AttachIS(const std::shared_ptr<CVQISI>& parent, const std::shared_ptr<CVQISI>& item) override;
    // Records the ids and drops them from items.
    HRESULT DeleteIS(const std::vector<ULONGLONG>& ids) override;
    std::shared_ptr<CVQCatModuleISCtgI> GetCategoriesModule() const override { return categories; }

    std::vector<SMark> marks;                // every call, in order
    std::map<ULONGLONG, UINT> dirty;         // accumulated bits per id
    std::map<ULONGLONG, std::shared_ptr<CVQISI>> items;
    std::map<UINT, ULONGLONG> roots;         // root id per kind
    std::set<ULONGLONG> failingIds;          // GetIS and GetISParentID fail for these
    std::function<HRESULT(std::shared_ptr<CVQISI>&)> createIS;
    HRESULT attachResult = S_OK;
    std::vector<ULONGLONG> deleted;                  // every id DeleteIS was given, in order
    std::shared_ptr<CVQCatModuleISCtgI> categories;
    int getISCalls = 0;
    int parentIDCalls = 0;
};
