/*
 * Supplies default batch operations for the items module, built on its one-item calls GetIS and
 * AttachIS.
 */
#include "model/item/CVQCatModuleISI.h"

#include "model/item/CVQISI.h"

HRESULT CVQCatModuleISI::GetISDrivers(const std::vector<ULONGLONG>& ids,
                                      std::vector<std::vector<std::shared_ptr<CVQISPDI>>>& drivers,
                                      std::vector<bool>& found)
{
    drivers.assign(ids.size(), {});
    found.assign(ids.size(), false);
    // An id that fails to load keeps its empty list and false, and the loop goes on.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        std::shared_ptr<CVQISI> item;
        if (SUCCEEDED(GetIS(ids[i], item)) && item) {
            drivers[i] = item->GetISPDs();
            found[i] = true;
        }
    }
    return S_OK;
}

HRESULT CVQCatModuleISI::AttachISs(const std::shared_ptr<CVQISI>& parent,
                                   const std::vector<std::shared_ptr<CVQISI>>& items, std::size_t& attached)
{
    attached = 0;
    for (const std::shared_ptr<CVQISI>& item : items) {
        const HRESULT hr = AttachIS(parent, item);
        // S_FALSE counts as success for FAILED, so it is tested separately. If the third of five
        // items is refused, attached is 2 and those two stay attached.
        if (FAILED(hr) || hr == S_FALSE)
            return hr;
        ++attached;
    }
    return S_OK;
}
