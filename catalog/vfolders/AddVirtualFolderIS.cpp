/*
 * Adds a user's folder below a catalogue item and links the item model to the catalogue's modules.
 * The first add installs one process-wide hook, before AddVirtualFolder is called. Given an items
 * module, the hook finds its catalogue, collects the modules that answer CVQCatEventsISScanI and
 * returns a function that reports an item to each of them.
 */
#include "catalog/vfolders/AddVirtualFolderIS.h"

#include "catalog/catalog/CVQCatalog.h"
#include "catalog/items/CVQCatModuleISImpl.h"
#include "model/vfolders/ISVirtualItems.h"

#include <mutex>

std::vector<CVQCatEventsISScanPtr> GetCatEventsISScanModules(const CVQCatalog& catalog)
{
    std::vector<CVQCatEventsISScanPtr> modules;
    for (unsigned i = 0; i < catalog.GetModuleCount(); ++i) {
        CVQCatModulePtr module = catalog.GetModuleByIndex(i);
        std::shared_ptr<void> found;
        // The pointer comes back as void, so the static cast below holds only because this same
        // interface's IID was asked for.
        if (module && module->QueryInterface(IID_CVQCatEventsISScanI, found))
            modules.push_back(std::static_pointer_cast<CVQCatEventsISScanI>(found));
    }
    return modules;
}

void InstallISScannedAnnouncer()
{
    static std::once_flag once;
    std::call_once(once, [] {
        SetISScannedAnnouncer([](const CVQCatModuleISPtr& module) -> std::function<void(const CVQISPtr&)> {
            auto items = std::dynamic_pointer_cast<CVQCatModuleISImpl>(module);
            auto catalog = items ? items->GetCatalog() : nullptr;
            // An items module of another class, or one with no catalogue, gets an empty function,
            // which must be tested before it is called.
            if (!catalog)
                return {};
            // Taken before the item is added, as a scan takes them before its first item.
            return [modules = GetCatEventsISScanModules(*catalog)](const CVQISPtr& item) {
                // The captured list shares ownership of the modules, so they live at least as long
                // as this function is kept.
                for (const auto& listener : modules)
                    listener->OnISScanned(item, nullptr, nullptr);
            };
        });
    });
}

HRESULT AddVirtualFolderIS(const std::wstring& name, const CVQISPtr& parent, CVQISPtr* item)
{
    InstallISScannedAnnouncer();
    return AddVirtualFolder(name, parent, item, kUserVirtualFolderIcon);
}
