/*
 * Builds the categories module in two stages, first the attached data source and then the module
 * that shares ownership of it.
 */
#include "catalog/categories/CCMFactoryISCtgImpl.h"

#include "catalog/module/CatalogGuids.h"
#include "catalog/workspace/ModuleFactorySteps.h"
#include "catalog/categories/CCtgDSRKDBImpl.h"
#include "catalog/categories/CVQCatModuleISCtgImpl.h"
#include "catalog/schema/CatalogVersions.h"
#include "catalog/workspace/CVQDataSourceInfoImpl.h"

HRESULT CCMFactoryISCtgImpl::CreateModule(const std::shared_ptr<CVQDataWorkspaceI>& workspace,
                                          const std::shared_ptr<CCatFileMgrI>& fileMgr,
                                          const std::shared_ptr<CVQCatalog>& /*catalog*/, CVQCatModulePtr& module)
{
    try {
        VQVerifyNotNull(workspace);
        VQVerifyNotNull(fileMgr);
        auto dataSource = MakeAttachedRKDBDataSource<CCtgDSRKDBImpl>(*workspace, *fileMgr, GUID_DS_ISCtg,
                                                                     MakeDataSourceInfo(GUID_DS_ISCtg, kVerISCtg));
        // This E_FAIL stores no error of its own, unlike the one in the catch block.
        if (!dataSource)
            return E_FAIL;
        module = std::make_shared<CVQCatModuleISCtgImpl>(dataSource);
        return S_OK;
    } catch (const CVQError& e) {
        // The original code and text survive only in the stored error, since the caller is
        // answered E_FAIL for every CVQError.
        CVQErrorGlobal::Store(e);
        return E_FAIL;
    }
}
