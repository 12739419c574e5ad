#pragma once
// What the module handlers of an import take from the catalogue before they read: the module
// whose section they read, loaded where the catalogue has not loaded it yet, and the item
// below which they put what they make.

#include "catalog/catalog/CVQCatalog.h"
#include "core/errors/VQError.h"
#include "model/item/CVQISI.h"

#include <memory>
#include <string>

namespace VQCatXML {

// The catalogue's module of that id, as the interface iid names; CVQError "The catalogue has
// no <what>." where it has none.
template <typename T>
std::shared_ptr<T> LoadImportModule(CVQCatalog& catalog, const GUID& id, const GUID& iid, const wchar_t* what)
{
    CVQCatModulePtr module;
    if (!catalog.GetModule(id, &module)) {
        ThrowIfFailed(catalog.LoadModule(id));
        VQVerify(catalog.GetModule(id, &module));
    }
    std::shared_ptr<T> typed = VQQueryInterface<T>(module, iid);
    if (!typed)
        throw CVQError(E_FAIL, std::wstring(L"The catalogue has no ") + what + L".");
    return typed;
}

// The id of the root that a module handed back (got: the module's answer); CVQError where
// the module failed or gave none.
inline ULONGLONG ImportRootId(HRESULT got, const CVQISPtr& root)
{
    ThrowIfFailed(got);
    VQVerifyNotNull(root);
    return root->GetID();
}

} // namespace VQCatXML
