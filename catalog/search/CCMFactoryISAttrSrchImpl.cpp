#include "catalog/search/CCMFactoryISAttrSrchImpl.h"

#include "catalog/catalog/CatalogGuids.h"
#include "catalog/files/CCatFileMgrI.h"
#include "catalog/schema/CatalogVersions.h"
#include "catalog/search/CVQCatModuleISSearchImpl.h"
#include "catalog/workspace/CVQDataWorkspaceI.h"
#include "catalog/workspace/CVQDataSourceInfoImpl.h"
#include "fulltext/service/CVQSearchEngine.h"

HRESULT CCMFactoryISAttrSrchImpl::CreateModule(const std::shared_ptr<CVQDataWorkspaceI>& workspace,
                                               const std::shared_ptr<CCatFileMgrI>& fileMgr,
                                               const std::shared_ptr<CVQCatalog>& /*catalog*/, CVQCatModulePtr& module)
{
    try {
        VQVerifyNotNull(workspace);
        VQVerifyNotNull(fileMgr);
        ThrowIfFailed(workspace->RegisterDataSource(GUID_DS_ISAttrSrch, kDSKindStorage,
                                                    MakeDataSourceInfo(GUID_DS_ISAttrSrch, kVerISAttrSrchFactory)));
        std::shared_ptr<CDSTypeSSI> adapter;
        ThrowIfFailed(workspace->CreateDSTypeSS(GUID_DS_ISAttrSrch, adapter));
        std::wstring path;
        if (!fileMgr->GetPath(&path) || path.empty())
            throw CVQError(E_FAIL, L"The catalogue file has no path for its search index.");
        auto dataSource = std::make_shared<CDSISSearchImpl>(adapter, GetIndexStoragePath(path));
        if (!fileMgr->RegisterSSDataSource(adapter))
            return E_FAIL;
        module = std::make_shared<CVQCatModuleISSearchImpl>(dataSource);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}
