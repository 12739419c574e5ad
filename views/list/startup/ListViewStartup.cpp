#include "views/list/startup/ListViewStartup.h"

#include "app/core/VQISRefHelpers.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/models/VQISLoadHelpers.h"
#include "app/shell/application/CVQApp.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/frame/CMainFrame.h"
#include "app/shell/items/CCmdCtrlIS.h"
#include "app/shell/scan/VQScanDialogs.h"
#include "app/shell/search/CCmdCtrlSearch.h"
#include "app/shell/viewcmds/VQAppViewHelpers.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "app/views/CAppViewISBkmFolderI.h"
#include "catalog/catalog/CVQCatalog.h"
#include "model/item/ISParentChain.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "uifw/views/CAppViewManager.h"
#include "views/list/helpers/VQListViewHelpers.h"
#include "views/list/lists/CAppViewCatListImpl.h"
#include "views/list/lists/CAppViewFactoryCatListImpl.h"
#include "views/list/lists/CAppViewFactoryISBkmFolderImpl.h"
#include "views/list/lists/CAppViewFactoryISSearchResLImpl.h"

namespace QBUI {

namespace {

// The running application's view manager; the internal error without one.
RKUIMFC::CAppViewManager& AppViewManager()
{
    CVQApp* app = GetApp();
    VQVerifyNotNull(app);
    const auto engine = app->GetUIEngine();
    VQVerifyNotNull(engine.get());
    const auto manager = engine->GetViewManager();
    VQVerifyNotNull(manager.get());
    return *manager;
}

RKUIMFC::CAppViewPtr ActiveView(RKUIMFC::CAppViewManager& manager)
{
    RKUIMFC::CAppViewPtr active;
    return manager.GetActiveView(active) ? active : nullptr;
}

// The active folder list selects the item's row; false when the active view is no folder
// list or has no row of the item.
bool SelectInActiveCatList(const SISKey& key)
{
    try {
        const auto list = QueryAppViewCatListImpl(ActiveView(AppViewManager()));
        SISKey focused;
        return list && list->SelectItems(SISKeyArray{key}) && list->GetFocusedIS(focused) && focused == key;
    } catch (const CVQError&) {
        return false;
    }
}

// The active item view selects the item; when it cannot, a folder list is brought up at
// the item's folder, which becomes the current item, and selects it there.
bool SelectInItemView(const SISKey& key)
{
    try {
        RKUIMFC::CAppViewManager& manager = AppViewManager();
        if (const CAppViewISPtr items = QueryAppViewISI(ActiveView(manager))) {
            SISKey focused;
            if (items->SelectItems(SISKeyArray{key}) && items->GetFocusedIS(focused) && focused == key)
                return true;
        }
        CVQISPtr item;
        ThrowIfFailed(LoadISByRef(key, item));
        const CVQISPtr folder = GetISParent(item);
        const auto model = FindAppModel<CVQAppModelISViewImpl>();
        if (!folder || !model)
            return false;
        RKUIMFC::CAppViewPtr view;
        if (!OpenCatListViewForIS(manager, GetOpenCatalog(), false, folder, false, &view))
            return false;
        const auto list = QueryAppViewCatListImpl(view);
        if (!list)
            return false;
        list->ShowPendingFolder();
        ActivateAppView(manager, view, true);
        model->SetCurrentIS(folder, 0, list->ObserverHint());
        SISKey focused;
        return list->SelectItems(SISKeyArray{key}) && list->GetFocusedIS(focused) && focused == key;
    } catch (const CVQError&) {
        return false;
    }
}

// A folder list (a new one when asked) at the container item, selected and focused.
bool LocateInCatalogList(const CVQISPtr& item, bool newView)
{
    try {
        return LocateISInCatListView(AppViewManager(), GetOpenCatalog(), newView, item, true, true);
    } catch (const CVQError&) {
        return false;
    }
}

// 2101: the bookmark-folder list (the first, else a new one) lists the folder and is
// activated.
void ShowListFolder(ULONGLONG folderId)
{
    RunHandlerGuarded(L"ShowListFolder", [&] {
        const std::shared_ptr<CVQCatalog> catalog = GetOpenCatalog();
        VQVerifyNotNull(catalog.get());
        CVQISPtr folder;
        ThrowIfFailed(catalog->GetISModule()->GetIS(folderId, folder));
        RKUIMFC::CAppViewManager& manager = AppViewManager();
        RKUIMFC::CAppViewPtr view;
        if (OpenBkmFolderView(manager, catalog, folder, &view))
            ActivateAppView(manager, view, true);
    });
}

// 219, 220: the folder of the active view when it is a bookmark-folder list with a focused
// item.
bool ActiveBkmFolder(ULONGLONG& folderId)
{
    try {
        const RKUIMFC::CAppViewPtr active = ActiveView(AppViewManager());
        const CAppViewISBkmFolderPtr list = QueryAppViewISBkmFolderI(active);
        const CAppViewISPtr items = QueryAppViewISI(active);
        SISKey focused;
        if (!list || !items || !items->GetFocusedIS(focused) || focused.IsNull())
            return false;
        folderId = list->GetFolderID();
        return true;
    } catch (const CVQError&) {
        return false;
    }
}

} // namespace

void RegisterListViewFactories()
{
    InstallAppViewFactory(kAppViewCatList, [] { return std::make_shared<CAppViewFactoryCatListImpl>(); });
    InstallAppViewFactory(kAppViewISSearchRes, [] { return std::make_shared<CAppViewFactoryISSearchResLImpl>(); });
    InstallAppViewFactory(kAppViewISBkmFolder, [] { return std::make_shared<CAppViewFactoryISBkmFolderImpl>(); });
}

void FillListViewSeams(CMainFrame& frame)
{
    CCmdCtrlIS& items = frame.GetItemController();
    SItemViewSeams views = items.GetViewSeams();
    views.selectInItemView = SelectInItemView;
    views.locateInCatalogList = LocateInCatalogList;
    views.showListFolder = ShowListFolder;
    views.activeBkmFolder = ActiveBkmFolder;
    items.SetViewSeams(std::move(views));

    SScanDialogSeams scan = frame.GetScanDialogs();
    scan.selectInCatalogList = SelectInActiveCatList;
    frame.SetScanDialogs(std::move(scan));

    // The searches show their results in the results lists; the search form is another
    // library's (its field stays as it is).
    CCmdCtrlSearch& search = frame.GetSearchController();
    search.SetSearchViews(QuerySearchResultsView, search.GetSearchViews().formOf);
}

} // namespace QBUI
