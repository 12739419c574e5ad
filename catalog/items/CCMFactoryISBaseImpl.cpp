#include "catalog/items/CCMFactoryISBaseImpl.h"

#include "catalog/catalog/CatalogGuids.h"
#include "catalog/files/CCatFileMgrI.h"
#include "catalog/items/CISDSRKDBImpl.h"
#include "catalog/items/CVQCatModuleISImpl.h"
#include "catalog/schema/CatalogVersions.h"
#include "catalog/workspace/CVQDataSourceInfoImpl.h"
#include "catalog/workspace/CVQDataWorkspaceI.h"
#include "catalog/workspace/DataSourceKinds.h"

HRESULT CCMFactoryISBaseImpl::CreateModule(const std::shared_ptr<CVQDataWorkspaceI>& workspace,
                                           const std::shared_ptr<CCatFileMgrI>& fileMgr,
                                           const std::shared_ptr<CVQCatalog>& /*catalog*/, CVQCatModulePtr& module)
{
    try {
        VQVerifyNotNull(workspace);
        VQVerifyNotNull(fileMgr);
        auto info = MakeDataSourceInfo(GUID_DS_ISBase, kVerISBase);
        info->SetUFN(L"IS Base");
        ThrowIfFailed(workspace->RegisterDataSource(GUID_DS_ISBase, kDSKindDatabase, info));
        std::shared_ptr<CDSTypeRKDBI> adapter;
        if (FAILED(workspace->CreateDSTypeRKDB(GUID_DS_ISBase, adapter)) || !adapter)
            return E_FAIL;
        auto dataSource = std::make_shared<CISDSRKDBImpl>(adapter);
        if (!fileMgr->RegisterRKDBDataSource(adapter))
            return E_FAIL;
        module = std::make_shared<CVQCatModuleISImpl>(dataSource);
        return S_OK;
    } catch (const CVQError& e) {
        CVQErrorGlobal::Store(e);
        return E_FAIL;
    }
}
