/*
 * Builds the items module from the bottom up: the source's description, the attached data source,
 * then the module that works on it. The caller's module pointer is set only when all of these
 * succeeded.
 */
#include "catalog/items/CCMFactoryISBaseImpl.h"

#include "catalog/module/CatalogGuids.h"
#include "catalog/workspace/ModuleFactorySteps.h"
#include "catalog/items/CISDSRKDBImpl.h"
#include "catalog/items/CVQCatModuleISImpl.h"
#include "catalog/schema/CatalogVersions.h"
#include "catalog/workspace/CVQDataSourceInfoImpl.h"

HRESULT CCMFactoryISBaseImpl::CreateModule(const std::shared_ptr<CVQDataWorkspaceI>& workspace,
                                           const std::shared_ptr<CCatFileMgrI>& fileMgr,
                                           const std::shared_ptr<CVQCatalog>& /*catalog*/, CVQCatModulePtr& module)
{
    try {
        VQVerifyNotNull(workspace);
        VQVerifyNotNull(fileMgr);
        auto info = MakeDataSourceInfo(GUID_DS_ISBase, kVerISBase);
        // Named before the description is handed to the new data source.
        info->SetUFN(L"IS Base");
        auto dataSource = MakeAttachedRKDBDataSource<CISDSRKDBImpl>(*workspace, *fileMgr, GUID_DS_ISBase, info);
        if (!dataSource)
            return E_FAIL;
        module = std::make_shared<CVQCatModuleISImpl>(dataSource);
        return S_OK;
    } catch (const CVQError& e) {
        // The caller sees E_FAIL for every CVQError; the specific code and text are left in
        // CVQErrorGlobal.
        CVQErrorGlobal::Store(e);
        return E_FAIL;
    }
}
