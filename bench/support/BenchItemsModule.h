#pragma once
// An items module for benchmarks: hands out the items of its list by id (id n is entry
// n - 1), as the catalogue's cache does once they are loaded; everything else is the null
// module's answer.

#include "testsupport/model/CVQCatModuleISNullImpl.h"
#include "model/item/CVQISI.h"

#include <memory>
#include <vector>

namespace qbbench {

class CItemsModule : public CVQCatModuleISNullImpl {
public:
    HRESULT GetIS(ULONGLONG id, std::shared_ptr<CVQISI>& item) override
    {
        if (id == 0 || id > items.size())
            return E_FAIL;
        item = items[id - 1];
        return S_OK;
    }

    std::vector<CVQISPtr> items;
};

} // namespace qbbench
