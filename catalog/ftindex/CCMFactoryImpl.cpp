/*
 * Builds the index module in two steps: first a data source from the workspace and the file
 * manager, then the module over it. The catalogue argument is not used.
 */
#include "catalog/ftindex/CCMFactoryImpl.h"

#include "catalog/module/CatalogGuids.h"
#include "catalog/workspace/ModuleFactorySteps.h"
#include "catalog/ftindex/CCatModuleImpl.h"
#include "catalog/schema/CatalogVersions.h"
#include "catalog/workspace/CVQDataSourceInfoImpl.h"

namespace VQISFTIndex {

HRESULT CCMFactoryImpl::CreateModule(const std::shared_ptr<CVQDataWorkspaceI>& workspace,
                                     const std::shared_ptr<CCatFileMgrI>& fileMgr,
                                     const std::shared_ptr<CVQCatalog>& /*catalog*/, CVQCatModulePtr& module)
{
    try {
        VQVerifyNotNull(workspace);
        VQVerifyNotNull(fileMgr);
        auto index = MakeAttachedSSDataSource<CDataSourceImpl>(*workspace, *fileMgr, GUID_DS_ISFTIndex,
                                                               MakeDataSourceInfo(GUID_DS_ISFTIndex, kVerFullTextFactory));
        if (!index)
            return E_FAIL;
        // Assigned only once the data source exists, so a failure above leaves the caller's
        // pointer as it was.
        module = std::make_shared<CCatModuleImpl>(index);
        return S_OK;
    } catch (const CVQError& e) {
        // The caller gets what Store returns, not a fixed E_FAIL as for a missing data source.
        return CVQErrorGlobal::Store(e);
    }
}

} // namespace VQISFTIndex
