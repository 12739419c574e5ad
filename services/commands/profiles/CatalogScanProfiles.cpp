#include "services/commands/profiles/CatalogScanProfiles.h"

#include "catalog/appstorage/CVQCatModuleAppStgI.h"
#include "catalog/catalog/CatalogGuids.h"

HRESULT OpenCatalogScanProfiles(const CVQCatalog& catalog, std::shared_ptr<CVQStorageI>& storage)
{
    CVQCatModulePtr module;
    VQVerify(catalog.GetModule(GUID_CM_AppStg, &module));
    const auto appStorage = VQQueryInterface<CVQCatModuleAppStgI>(module, IID_CVQCatModuleAppStgI);
    VQVerifyNotNull(appStorage);
    return appStorage->OpenStorage(kCatalogScanProfilesStorage, storage);
}
