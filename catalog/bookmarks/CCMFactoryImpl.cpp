/*
 * Prepares a catalogue for bookmark folders, then builds the module that serves them. The root
 * entry is looked up through the catalogue's items module, so that module must exist before this
 * factory runs. The data source is attached next and handed to the new module. Errors thrown in
 * any step are turned into an HRESULT at the end of CreateModule.
 */
#include "catalog/bookmarks/CCMFactoryImpl.h"

#include "catalog/bookmarks/CCatModuleImpl.h"
#include "catalog/bookmarks/CDataSourceImpl.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "catalog/workspace/ModuleFactorySteps.h"
#include "catalog/schema/CatalogVersions.h"
#include "catalog/workspace/CVQDataSourceInfoImpl.h"
#include "platform/win/Win32Error.h"

namespace VQBkmFolders {

namespace {

constexpr int kBookmarksRootIcon = 128;

// Can be run on every open: a root that is already there is left as it is.
void EnsureBookmarksRoot(CVQCatalog& catalog)
{
    auto items = catalog.GetISModule();
    VQVerifyNotNull(items);
    CVQISPtr root;
    const HRESULT hr = items->GetRootIS(kRootKindBookmarks, root);
    // Only "not found" leads to creation. Any other result ends here: success returns quietly, and
    // a real error is thrown, so that a failed read is not taken for a missing root.
    if (hr != HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) {
        ThrowIfFailed(hr);
        return;
    }
    ThrowIfFailed(items->CreateRootIS(kRootKindBookmarks, {L"Bookmark folders", L"Contains bookmarked discs and files"},
                                      L"Bookmark Folders", kBookmarksRootIcon, nullptr));
}

} // namespace

HRESULT CCMFactoryImpl::CreateModule(const std::shared_ptr<CVQDataWorkspaceI>& workspace,
                                     const std::shared_ptr<CCatFileMgrI>& fileMgr,
                                     const std::shared_ptr<CVQCatalog>& catalog, CVQCatModulePtr& module)
{
    try {
        VQVerifyNotNull(workspace);
        VQVerifyNotNull(fileMgr);
        VQVerifyNotNull(catalog);
        // The root comes first: it is an item, which the items module writes at the save.
        EnsureBookmarksRoot(*catalog);
        auto info = MakeDataSourceInfo(GUID_DS_ISBkmFolders, kVerBkmFoldersFactory);
        // Named before the call below, which receives this info along with the data source's GUID.
        info->SetUFN(L"IS Bookmark Folders");
        auto dataSource = MakeAttachedRKDBDataSource<CDataSourceImpl>(*workspace, *fileMgr, GUID_DS_ISBkmFolders, info);
        // A root made above is not taken back here; the next run finds it and goes on.
        if (!dataSource)
            return E_FAIL;
        module = std::make_shared<CCatModuleImpl>(dataSource);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

} // namespace VQBkmFolders
