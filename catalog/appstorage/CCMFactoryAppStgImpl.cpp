/*
 * Asks for an attached CDSAppStgImpl, using the workspace and the file manager, and constructs the
 * module over it. A CVQError thrown on the way is caught here and goes back to the caller as an
 * HRESULT.
 */
#include "catalog/appstorage/CCMFactoryAppStgImpl.h"

#include "catalog/appstorage/CVQCatModuleAppStgImpl.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/workspace/ModuleFactorySteps.h"
#include "catalog/schema/CatalogVersions.h"
#include "catalog/workspace/CVQDataSourceInfoImpl.h"

HRESULT CCMFactoryAppStgImpl::CreateModule(const std::shared_ptr<CVQDataWorkspaceI>& workspace,
                                           const std::shared_ptr<CCatFileMgrI>& fileMgr,
                                           const std::shared_ptr<CVQCatalog>& /*catalog*/, CVQCatModulePtr& module)
{
    try {
        VQVerifyNotNull(workspace);
        VQVerifyNotNull(fileMgr);
        auto dataSource = MakeAttachedSSDataSource<CDSAppStgImpl>(*workspace, *fileMgr, GUID_DS_AppStg,
                                                                  MakeDataSourceInfo(GUID_DS_AppStg, kVerAppStgFactory));
        // The helper can also answer null without throwing; the caller's module pointer is then
        // still untouched, because it is assigned after this check.
        if (!dataSource)
            return E_FAIL;
        module = std::make_shared<CVQCatModuleAppStgImpl>(dataSource);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}
