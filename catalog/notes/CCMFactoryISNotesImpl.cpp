/*
 * Builds the notes module in a fixed order: the table source, then the index source, then the
 * module that receives both. A CVQError at any step is stored and becomes the returned code.
 */
#include "catalog/notes/CCMFactoryISNotesImpl.h"

#include "catalog/module/CatalogGuids.h"
#include "catalog/workspace/ModuleFactorySteps.h"
#include "catalog/notes/CISNotesDSRKDBImpl.h"
#include "catalog/notes/CVQCatModuleISNotesImpl.h"
#include "catalog/schema/CatalogVersions.h"
#include "catalog/workspace/CVQDataSourceInfoImpl.h"

namespace {

std::shared_ptr<CVQDataSourceInfoImpl> NamedInfo(const GUID& guid, const wchar_t* name)
{
    // Both sources get the same version constant, so changing it affects the table and the index
    // together.
    auto info = MakeDataSourceInfo(guid, kVerISNotes);
    info->SetUFN(name);
    return info;
}

} // namespace

HRESULT CCMFactoryISNotesImpl::CreateModule(const std::shared_ptr<CVQDataWorkspaceI>& workspace,
                                            const std::shared_ptr<CCatFileMgrI>& fileMgr,
                                            const std::shared_ptr<CVQCatalog>& /*catalog*/, CVQCatModulePtr& module)
{
    try {
        VQVerifyNotNull(workspace);
        VQVerifyNotNull(fileMgr);
        auto table = MakeAttachedRKDBDataSource<CISNotesDSRKDBImpl>(*workspace, *fileMgr, GUID_DS_ISNotes,
                                                                     NamedInfo(GUID_DS_ISNotes, L"IS Notes"));
        VQVerify(table != nullptr);
        auto index = MakeAttachedSSDataSource<CISNotesDSIndexImpl>(
            *workspace, *fileMgr, GUID_DS_ISNotesIndex, NamedInfo(GUID_DS_ISNotesIndex, L"IS Notes Index"));
        VQVerify(index != nullptr);
        // Assigned only once both sources exist, so a failure in an earlier step leaves the
        // caller's pointer as it was.
        module = std::make_shared<CVQCatModuleISNotesImpl>(table, index);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}
