/*
 * Reaches the profile storage in two steps, the catalogue's module first and then its storage
 * interface, and loads a profile manager from it. A missing module throws while a failed open or
 * load returns a code, so callers have to handle both.
 */
#include "services/commands/profiles/CatalogScanProfiles.h"

#include "catalog/appstorage/CVQCatModuleAppStgI.h"
#include "catalog/module/CatalogGuids.h"

HRESULT OpenCatalogScanProfiles(const CVQCatalog& catalog, std::shared_ptr<CVQStorageI>& storage)
{
    CVQCatModulePtr module;
    VQVerify(catalog.GetModule(GUID_CM_AppStg, &module));
    const auto appStorage = VQQueryInterface<CVQCatModuleAppStgI>(module, IID_CVQCatModuleAppStgI);
    VQVerifyNotNull(appStorage);
    return appStorage->OpenStorage(kCatalogScanProfilesStorage, storage);
}

HRESULT LoadCatalogScanProfiles(const CVQCatalog& catalog, std::shared_ptr<VQScan::CProfilesManager>& profiles)
{
    std::shared_ptr<CVQStorageI> storage;
    HRESULT hr = OpenCatalogScanProfiles(catalog, storage);
    if (FAILED(hr))
        return hr;
    // Loaded into a fresh manager, so a failed load leaves the caller's pointer as it was.
    auto loaded = std::make_shared<VQScan::CProfilesManager>();
    hr = loaded->Load(storage);
    if (SUCCEEDED(hr))
        profiles = std::move(loaded);
    return hr;
}
