#pragma once
// An items module for benchmarks: hands out the items of its list by id (id n is entry
// n - 1), as the catalogue's cache does once they are loaded; everything else fails.

#include "model/item/CVQCatModuleISI.h"
#include "model/item/CVQISI.h"

#include <memory>
#include <vector>

namespace qbbench {

class CItemsModule : public CVQCatModuleISI {
public:
    void SetISDirty(ULONGLONG, UINT) override {}
    HRESULT GetIS(ULONGLONG id, std::shared_ptr<CVQISI>& item) override
    {
        if (id == 0 || id > items.size())
            return E_FAIL;
        item = items[id - 1];
        return S_OK;
    }
    HRESULT GetParentIDOf(ULONGLONG, ULONGLONG&) override { return E_FAIL; }
    HRESULT GetRootIS(UINT, std::shared_ptr<CVQISI>&) override { return E_FAIL; }
    HRESULT CreateRootIS(UINT, const SRootTexts&, const std::wstring&, int, ULONGLONG*) override { return E_FAIL; }
    HRESULT CreateIS(std::shared_ptr<CVQISI>&) override { return E_FAIL; }
    HRESULT AttachIS(const std::shared_ptr<CVQISI>&, const std::shared_ptr<CVQISI>&) override { return E_FAIL; }
    HRESULT DeleteIS(const std::vector<ULONGLONG>&) override { return E_FAIL; }
    std::shared_ptr<CVQCatModuleISCtgI> GetCategoriesModule() const override { return {}; }

    std::vector<CVQISPtr> items;
};

} // namespace qbbench
