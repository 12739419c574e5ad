/*
 * Builds the sessions module bottom up: a data source is made and attached to the workspace's
 * catalogue file first, and the module is then made over it, so the caller's pointer is assigned
 * only on success.
 */
#include "catalog/sessions/CCMFactoryImpl.h"

#include "catalog/module/CatalogGuids.h"
#include "catalog/workspace/ModuleFactorySteps.h"
#include "catalog/schema/CatalogVersions.h"
#include "catalog/sessions/CCatModuleImpl.h"
#include "catalog/sessions/CDataSourceImpl.h"
#include "catalog/workspace/CVQDataSourceInfoImpl.h"

namespace VQReadISMedia {

HRESULT CCMFactoryImpl::CreateModule(const std::shared_ptr<CVQDataWorkspaceI>& workspace,
                                     const std::shared_ptr<CCatFileMgrI>& fileMgr,
                                     const std::shared_ptr<CVQCatalog>& /*catalog*/, CVQCatModulePtr& module)
{
    try {
        VQVerifyNotNull(workspace);
        VQVerifyNotNull(fileMgr);
        auto dataSource = MakeAttachedRKDBDataSource<CDataSourceImpl>(
            *workspace, *fileMgr, GUID_DS_ISMediaReader, MakeDataSourceInfo(GUID_DS_ISMediaReader, kVerMediaReaderFactory));
        if (!dataSource)
            return E_FAIL;
        module = std::make_shared<CCatModuleImpl>(dataSource);
        return S_OK;
    } catch (const CVQError& e) {
        // The error's own code is not returned: the caller gets E_FAIL and finds the details in
        // the stored error.
        CVQErrorGlobal::Store(e);
        return E_FAIL;
    }
}

} // namespace VQReadISMedia
