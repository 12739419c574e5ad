/*
 * Builds the attribute-search module over a newly attached data source. The catalogue file's path
 * comes first, because the index folder is derived from it; the data source follows, and the
 * module takes it over. The module is handed out only on success, and a thrown CVQError is stored
 * and returned as a result code.
 */
#include "catalog/search/CCMFactoryISAttrSrchImpl.h"

#include "catalog/module/CatalogGuids.h"
#include "catalog/workspace/ModuleFactorySteps.h"
#include "catalog/schema/CatalogVersions.h"
#include "catalog/search/CVQCatModuleISSearchImpl.h"
#include "catalog/workspace/CVQDataSourceInfoImpl.h"
#include "fulltext/service/CVQSearchEngine.h"

HRESULT CCMFactoryISAttrSrchImpl::CreateModule(const std::shared_ptr<CVQDataWorkspaceI>& workspace,
                                               const std::shared_ptr<CCatFileMgrI>& fileMgr,
                                               const std::shared_ptr<CVQCatalog>& /*catalog*/, CVQCatModulePtr& module)
{
    try {
        VQVerifyNotNull(workspace);
        VQVerifyNotNull(fileMgr);
        std::wstring path;
        if (!fileMgr->GetPath(&path) || path.empty())
            throw CVQError(E_FAIL, L"The catalogue file has no path for its search index.");
        auto dataSource = MakeAttachedSSDataSource<CDSISSearchImpl>(
            *workspace, *fileMgr, GUID_DS_ISAttrSrch, MakeDataSourceInfo(GUID_DS_ISAttrSrch, kVerISAttrSrchFactory),
            GetIndexStoragePath(path));
        // Stops here because the module's constructor demands a data source.
        if (!dataSource)
            return E_FAIL;
        module = std::make_shared<CVQCatModuleISSearchImpl>(dataSource);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}
