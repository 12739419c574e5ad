#include "services/commands/profiles/CVQCommandScanProfileImportImpl.h"

#include "catalog/appstorage/CVQCatModuleAppStgI.h"
#include "catalog/catalog/CatalogGuids.h"

#include "core/log/CRKLog.h"

bool CVQCommandScanProfileImportImpl::Execute(const CVQUICntxPtr&)
{
    try {
        VQVerifyNotNull(m_catalog);
        CVQCatModulePtr module;
        VQVerify(m_catalog->GetModule(GUID_CM_AppStg, &module));
        const auto appStorage = VQQueryInterface<CVQCatModuleAppStgI>(module, IID_CVQCatModuleAppStgI);
        VQVerifyNotNull(appStorage);
        std::shared_ptr<CVQStorageI> profiles;
        if (FAILED(appStorage->OpenStorage(L"scanprofiles", profiles)) || !profiles)
            return false;
        return CopyProfiles(*profiles, false);
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(L"CVQCommandScanProfileImportImpl::Execute", error);
        return false;
    }
}
