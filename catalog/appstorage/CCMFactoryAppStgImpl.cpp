#include "catalog/appstorage/CCMFactoryAppStgImpl.h"

#include "catalog/appstorage/CVQCatModuleAppStgImpl.h"
#include "catalog/catalog/CatalogGuids.h"
#include "catalog/files/CCatFileMgrI.h"
#include "catalog/schema/CatalogVersions.h"
#include "catalog/workspace/CVQDataSourceInfoImpl.h"
#include "catalog/workspace/CVQDataWorkspaceI.h"

HRESULT CCMFactoryAppStgImpl::CreateModule(const std::shared_ptr<CVQDataWorkspaceI>& workspace,
                                           const std::shared_ptr<CCatFileMgrI>& fileMgr,
                                           const std::shared_ptr<CVQCatalog>& /*catalog*/, CVQCatModulePtr& module)
{
    try {
        VQVerifyNotNull(workspace);
        VQVerifyNotNull(fileMgr);
        ThrowIfFailed(workspace->RegisterDataSource(GUID_DS_AppStg, kDSKindStorage,
                                                    MakeDataSourceInfo(GUID_DS_AppStg, kVerAppStgFactory)));
        std::shared_ptr<CDSTypeSSI> adapter;
        ThrowIfFailed(workspace->CreateDSTypeSS(GUID_DS_AppStg, adapter));
        auto dataSource = std::make_shared<CDSAppStgImpl>(adapter);
        if (!fileMgr->RegisterSSDataSource(adapter))
            return E_FAIL;
        module = std::make_shared<CVQCatModuleAppStgImpl>(dataSource);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}
