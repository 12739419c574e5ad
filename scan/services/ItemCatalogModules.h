#pragma once
// The catalogue that owns a scanned item and an interface of one of its modules.

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/items/CVQCatModuleISImpl.h"

#include "model/item/CVQISI.h"

#include "core/errors/VQError.h"

#include <memory>

namespace VQScan {

// The interface iid of the module of the item's catalogue; null when the item belongs to
// no catalogue, the catalogue has no such module or the module does not answer iid.
template <class I>
std::shared_ptr<I> FindItemCatalogModule(const CVQISPtr& item, const GUID& module, const GUID& iid)
{
    const auto items = item ? std::dynamic_pointer_cast<CVQCatModuleISImpl>(item->GetModule()) : nullptr;
    const std::shared_ptr<CVQCatalog> catalog = items ? items->GetCatalog() : nullptr;
    CVQCatModulePtr found;
    if (!catalog || !catalog->GetModule(module, &found) || !found)
        return nullptr;
    return VQQueryInterface<I>(found, iid);
}

} // namespace VQScan
