/*
 * Connects the navigation and detail views to the application in two steps. The first registers a
 * factory for each view kind handled here, so that views are made on demand. The second hands the
 * main window's item controller a function that selects an item in the catalogue tree. That
 * function looks the tree up at the time of the call, so it keeps no pointer to a view.
 */
#include "views/nav/startup/NavViewStartup.h"

#include "app/shell/frame/CMainFrame.h"
#include "app/shell/items/CCmdCtrlIS.h"
#include "app/shell/viewcmds/VQAppViewHelpers.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "uifw/routing/VQHandlerGuard.h"
#include "views/nav/views/CAppViewCatTreeImpl.h"
#include "views/nav/views/CAppViewFactoryDetailImpl.h"
#include "views/nav/views/CAppViewItemNotesImpl.h"
#include "views/nav/views/CAppViewItemPreviewImpl.h"
#include "views/nav/views/CAppViewScanLogImpl.h"
#include "views/nav/views/NavViewFactories.h"

namespace QBUI {

namespace {

// 2102: the catalogue tree, when one is open, selects the item's node.
void SelectInCatalogTree(const SISKey& key)
{
    RunHandlerGuarded(L"SelectInCatalogTree", [&] {
        const auto manager = AppViewManagerOfApp().lock();
        // The manager is held weakly; when it is gone, the request is dropped.
        if (!manager)
            return;
        // The cast gives null when no tree is open, and then nothing is selected.
        if (const auto tree = std::dynamic_pointer_cast<CAppViewCatTreeImpl>(FindAppViewByKind(*manager, kAppViewCatTree)))
            tree->SelectItems(SISKeyArray{key});
    });
}

} // namespace

void RegisterNavViewFactories()
{
    InstallAppViewFactory(kAppViewCatTree, [] { return std::make_shared<CAppViewFactoryCatTreeImpl>(); });
    InstallAppViewFactory(kAppViewTest, [] { return std::make_shared<CAppViewFactoryEmptyImpl>(kAppViewTest); });
    InstallAppViewFactory(kAppViewCatOverview,
                          [] { return std::make_shared<CAppViewFactoryEmptyImpl>(kAppViewCatOverview); });
    // The detail views.
    InstallAppViewFactory(kAppViewScanLog,
                          [] { return std::make_shared<CAppViewFactoryDetailImpl<CAppViewScanLogImpl>>(); });
    InstallAppViewFactory(kAppViewItemNotes,
                          [] { return std::make_shared<CAppViewFactoryDetailImpl<CAppViewItemNotesImpl>>(); });
    InstallAppViewFactory(kAppViewItemPreview,
                          [] { return std::make_shared<CAppViewFactoryDetailImpl<CAppViewItemPreviewImpl>>(); });
}

void FillNavViewSeams(CMainFrame& frame)
{
    CCmdCtrlIS& items = frame.GetItemController();
    // Starts from the present seams because SetViewSeams takes the whole structure; a fresh one
    // would empty the fields filled elsewhere.
    SItemViewSeams views = items.GetViewSeams();
    views.selectInCatalogTree = SelectInCatalogTree;
    items.SetViewSeams(std::move(views));
}

} // namespace QBUI
