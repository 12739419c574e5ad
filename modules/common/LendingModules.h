#pragma once
// The lending module a view model reads: the interface iid of the module of GUID `module`
// in the catalogue open now.

#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/VQAppModels.h"
#include "core/errors/VQError.h"
#include "scan/services/ItemCatalogModules.h"

#include <memory>

namespace QBUI {

// The catalogue open now and its module's interface; the internal error (E_FAIL) when no
// catalogue is open, it has no such module or the module does not answer iid.
template <class I>
std::shared_ptr<I> LoadLendingModule(const GUID& module, const GUID& iid, std::shared_ptr<CVQCatalog>* catalog = nullptr)
{
    const auto catalogModel = FindAppModel<CVQAppModelCatalogImpl>();
    VQVerifyNotNull(catalogModel);
    std::shared_ptr<CVQCatalog> open = catalogModel->GetCatalog();
    VQVerifyNotNull(open);
    std::shared_ptr<I> found = VQScan::FindCatalogModule<I>(*open, module, iid);
    VQVerifyNotNull(found);
    if (catalog)
        *catalog = std::move(open);
    return found;
}

} // namespace QBUI
