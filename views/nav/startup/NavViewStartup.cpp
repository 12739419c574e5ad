#include "views/nav/startup/NavViewStartup.h"

#include "app/shell/frame/CMainFrame.h"
#include "app/shell/items/CCmdCtrlIS.h"
#include "app/shell/viewcmds/VQAppViewHelpers.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "views/nav/views/CAppViewCatTreeImpl.h"
#include "views/nav/views/NavViewFactories.h"

namespace QBUI {

namespace {

// 2102: the catalogue tree, when one is open, selects the item's node.
void SelectInCatalogTree(const SISKey& key)
{
    try {
        const auto manager = AppViewManagerOfApp().lock();
        if (!manager)
            return;
        if (const auto tree = std::dynamic_pointer_cast<CAppViewCatTreeImpl>(FindAppViewByKind(*manager, kAppViewCatTree)))
            tree->SelectItems(SISKeyArray{key});
    } catch (const CVQError&) {
    }
}

} // namespace

// The properties, notes and preview views join here.
void RegisterNavViewFactories()
{
    InstallAppViewFactory(kAppViewCatTree, [] { return std::make_shared<CAppViewFactoryCatTreeImpl>(); });
    InstallAppViewFactory(kAppViewTest, [] { return std::make_shared<CAppViewFactoryEmptyImpl>(kAppViewTest); });
    InstallAppViewFactory(kAppViewCatOverview,
                          [] { return std::make_shared<CAppViewFactoryEmptyImpl>(kAppViewCatOverview); });
}

void FillNavViewSeams(CMainFrame& frame)
{
    CCmdCtrlIS& items = frame.GetItemController();
    SItemViewSeams views = items.GetViewSeams();
    views.selectInCatalogTree = SelectInCatalogTree;
    items.SetViewSeams(std::move(views));
}

} // namespace QBUI
