#include "catalog/vfolders/UserItems.h"

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/items/CVQCatModuleISImpl.h"

#include "core/errors/VQError.h"

namespace {

// The modules to tell of an item of this items module: those of its catalogue that are told
// of scanned items; none for an items module of no catalogue.
std::vector<CVQCatEventsISScanPtr> ListenersOf(const CVQCatModuleISPtr& module)
{
    const auto items = std::dynamic_pointer_cast<CVQCatModuleISImpl>(module);
    const std::shared_ptr<CVQCatalog> catalog = items ? items->GetCatalog() : nullptr;
    return catalog ? GetCatEventsISScanModules(*catalog) : std::vector<CVQCatEventsISScanPtr>{};
}

// Adds the item below the parent and announces it; an item that is not added (a failure, or
// a parent that takes no child) is deleted again and not announced.
HRESULT AttachUserItem(const CVQCatModuleISPtr& module, const CVQISPtr& parent, const CVQISPtr& item)
{
    HRESULT hr = E_FAIL;
    std::vector<CVQCatEventsISScanPtr> listeners;
    try {
        // Taken before the item is added, as a scan takes them before its first item.
        listeners = ListenersOf(module);
        hr = module->AttachIS(parent, item);
    } catch (const CVQError& error) {
        hr = error.GetCode();
    }
    if (hr != S_OK) {
        module->DeleteIS({item->GetID()});
        return FAILED(hr) ? hr : E_FAIL;
    }
    for (const auto& listener : listeners)
        listener->OnISScanned(item, nullptr, nullptr);
    return hr;
}

CVQCatModuleISPtr ModuleOf(const CVQISPtr& parent)
{
    VQVerifyNotNull(parent);
    CVQCatModuleISPtr module = parent->GetModule();
    VQVerifyNotNull(module);
    return module;
}

// Makes an item in the parent's items module with make, then adds and announces it.
template <typename Make>
HRESULT AddUserItem(const CVQISPtr& parent, CVQISPtr* item, Make make)
{
    try {
        const CVQCatModuleISPtr module = ModuleOf(parent);
        CVQISPtr made;
        HRESULT hr = make(module, made);
        if (FAILED(hr))
            return hr;
        hr = AttachUserItem(module, parent, made);
        if (SUCCEEDED(hr) && item)
            *item = made;
        return hr;
    } catch (const CVQError& error) {
        return error.GetCode();
    }
}

} // namespace

std::vector<CVQCatEventsISScanPtr> GetCatEventsISScanModules(const CVQCatalog& catalog)
{
    std::vector<CVQCatEventsISScanPtr> modules;
    for (unsigned i = 0; i < catalog.GetModuleCount(); ++i) {
        CVQCatModulePtr module = catalog.GetModuleByIndex(i);
        std::shared_ptr<void> found;
        if (module && module->QueryInterface(IID_CVQCatEventsISScanI, found))
            modules.push_back(std::static_pointer_cast<CVQCatEventsISScanI>(found));
    }
    return modules;
}

HRESULT AddVirtualFolder(const std::wstring& name, const CVQISPtr& parent, CVQISPtr* item, WORD iconIndex)
{
    return AddUserItem(parent, item, [&](const CVQCatModuleISPtr& module, CVQISPtr& made) {
        return CreateVirtualFolderIS(name, iconIndex, module, made);
    });
}

HRESULT AddVirtualFolderIS(const std::wstring& name, const CVQISPtr& parent, CVQISPtr* item)
{
    return AddVirtualFolder(name, parent, item, kUserVirtualFolderIcon);
}

HRESULT CreateWebLinkIS(const std::wstring& url, const std::optional<std::wstring>& description,
                        const CVQISPtr& parent, CVQISPtr* item)
{
    return AddUserItem(parent, item, [&](const CVQCatModuleISPtr& module, CVQISPtr& made) {
        return MakeWebLinkIS(url, description, module, made);
    });
}
