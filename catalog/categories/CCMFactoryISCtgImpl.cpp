#include "catalog/categories/CCMFactoryISCtgImpl.h"

#include "catalog/catalog/CatalogGuids.h"
#include "catalog/categories/CCtgDSRKDBImpl.h"
#include "catalog/categories/CVQCatModuleISCtgImpl.h"
#include "catalog/files/CCatFileMgrI.h"
#include "catalog/schema/CatalogVersions.h"
#include "catalog/workspace/CVQDataSourceInfoImpl.h"
#include "catalog/workspace/CVQDataWorkspaceI.h"
#include "catalog/workspace/DataSourceKinds.h"

HRESULT CCMFactoryISCtgImpl::CreateModule(const std::shared_ptr<CVQDataWorkspaceI>& workspace,
                                          const std::shared_ptr<CCatFileMgrI>& fileMgr,
                                          const std::shared_ptr<CVQCatalog>& /*catalog*/, CVQCatModulePtr& module)
{
    try {
        VQVerifyNotNull(workspace);
        VQVerifyNotNull(fileMgr);
        ThrowIfFailed(workspace->RegisterDataSource(GUID_DS_ISCtg, kDSKindDatabase,
                                                    MakeDataSourceInfo(GUID_DS_ISCtg, kVerISCtg)));
        std::shared_ptr<CDSTypeRKDBI> adapter;
        if (FAILED(workspace->CreateDSTypeRKDB(GUID_DS_ISCtg, adapter)) || !adapter)
            return E_FAIL;
        auto dataSource = std::make_shared<CCtgDSRKDBImpl>(adapter);
        if (!fileMgr->RegisterRKDBDataSource(adapter))
            return E_FAIL;
        module = std::make_shared<CVQCatModuleISCtgImpl>(dataSource);
        return S_OK;
    } catch (const CVQError& e) {
        CVQErrorGlobal::Store(e);
        return E_FAIL;
    }
}
