/*
 * Builds the preview module from the bottom up: the table's data source first, then the one for
 * the index storage, then the module that holds both. The two sources are made by shared templates
 * from the workspace, the file manager, a GUID and a description. A CVQError thrown on the way
 * leaves the factory as an HRESULT.
 */
#include "catalog/previews/CCMFactoryImpl.h"

#include "catalog/module/CatalogGuids.h"
#include "catalog/workspace/ModuleFactorySteps.h"
#include "catalog/previews/CCatModuleImpl.h"
#include "catalog/previews/CDataSourceImpl.h"
#include "catalog/schema/CatalogVersions.h"
#include "catalog/workspace/CVQDataSourceInfoImpl.h"

namespace VQISPreview {

namespace {

// Both descriptions take the same version constant, so raising it moves the two data sources
// together.
std::shared_ptr<CVQDataSourceInfoImpl> NamedInfo(const GUID& guid, const wchar_t* name)
{
    auto info = MakeDataSourceInfo(guid, kVerISPreview);
    info->SetUFN(name);
    return info;
}

} // namespace

HRESULT CCMFactoryImpl::CreateModule(const std::shared_ptr<CVQDataWorkspaceI>& workspace,
                                     const std::shared_ptr<CCatFileMgrI>& fileMgr,
                                     const std::shared_ptr<CVQCatalog>& /*catalog*/, CVQCatModulePtr& module)
{
    try {
        VQVerifyNotNull(workspace);
        VQVerifyNotNull(fileMgr);
        auto table = MakeAttachedRKDBDataSource<CDataSourceImpl>(*workspace, *fileMgr, GUID_DS_ISPreview,
                                                                 NamedInfo(GUID_DS_ISPreview, L"IS Preview"));
        VQVerify(table != nullptr);
        auto index = MakeAttachedSSDataSource<CDataSourceIndexImpl>(
            *workspace, *fileMgr, GUID_DS_ISPreviewIndex, NamedInfo(GUID_DS_ISPreviewIndex, L"IS Preview Index"));
        VQVerify(index != nullptr);
        // Set only once both data sources exist; on an error the caller's pointer keeps what it
        // held.
        module = std::make_shared<CCatModuleImpl>(table, index);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

} // namespace VQISPreview
