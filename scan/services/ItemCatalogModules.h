#pragma once
// The catalogue that owns a scanned item and an interface of one of its modules.

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/items/CVQCatModuleISImpl.h"

#include "model/item/CVQISI.h"

#include "core/errors/VQError.h"

#include <memory>

namespace VQScan {

// The interface iid of the catalogue's module; null when the catalogue has no such module
// or the module does not answer iid.
template <class I>
std::shared_ptr<I> FindCatalogModule(const CVQCatalog& catalog, const GUID& module, const GUID& iid)
{
    CVQCatModulePtr found;
    if (!catalog.GetModule(module, &found) || !found)
        return nullptr;
    return VQQueryInterface<I>(found, iid);
}

// The same for the catalogue that owns the item; null also when it belongs to none.
template <class I>
std::shared_ptr<I> FindItemCatalogModule(const CVQISPtr& item, const GUID& module, const GUID& iid)
{
    const auto items = item ? std::dynamic_pointer_cast<CVQCatModuleISImpl>(item->GetModule()) : nullptr;
    const std::shared_ptr<CVQCatalog> catalog = items ? items->GetCatalog() : nullptr;
    return catalog ? FindCatalogModule<I>(*catalog, module, iid) : nullptr;
}

} // namespace VQScan
