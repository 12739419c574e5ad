// The catalogue tree in the whole program, opened on the demo catalogue: the default layout
// shows it beside the folder list, a click on a folder node fills the list with the folder's
// children, and the item commands' selection in the tree (2102) reaches it.

#include "app/program/tests/ProgramTestFixture.h"

#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/frame/CMainFrame.h"
#include "app/shell/items/CCmdCtrlIS.h"
#include "app/shell/viewcmds/VQAppViewHelpers.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "catalog/catalog/CVQCatalog.h"
#include "model/helpers/ISNameHelpers.h"
#include "model/helpers/ISTreeHelpers.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"
#include "views/list/helpers/VQListViewHelpers.h"
#include "views/list/lists/CAppViewCatListImpl.h"
#include "views/nav/trees/CGenUITreeISImpl.h"
#include "views/nav/views/CAppViewCatTreeImpl.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

class CatalogTreeTest : public ProgramTestFixture {
protected:
    void StartOnDemo()
    {
        frame = StartOnDemoCopy(ProgramEnv(), QSize(1024, 700));
        ASSERT_NE(frame, nullptr);
        manager = app->GetUIEngine()->GetViewManager();
        tree = std::dynamic_pointer_cast<QBUI::CAppViewCatTreeImpl>(
            QBUI::FindAppViewByKind(*manager, QBUI::kAppViewCatTree));
        ASSERT_NE(tree, nullptr) << "no catalogue tree in the layout";
        catalog = FindAppModel<CVQAppModelCatalogImpl>()->GetCatalog();
        ASSERT_NE(catalog, nullptr);
        ASSERT_EQ(catalog->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
    }
    QModelIndex IndexOf(ULONGLONG id)
    {
        CGenTreeCtrlMFCImpl& ctrl = *tree->GetTree();
        return ctrl.IndexOfNode(ctrl.FindNode(QBUI::CGenUITreeISImpl::MakeTreeItemKey(id)));
    }
    // The first child of the item that the tree shows (a container).
    CVQISPtr FirstContainer(const CVQISPtr& item)
    {
        const CVQISColExPtr children = GetISChildrenCol(item);
        for (const CVQISPtr& child : *children) {
            if (IndexOf(child->GetID()).isValid())
                return child;
        }
        return nullptr;
    }

    QBUI::CMainFrame* frame = nullptr;
    std::shared_ptr<RKUIMFC::CAppViewManager> manager;
    std::shared_ptr<QBUI::CAppViewCatTreeImpl> tree;
    std::shared_ptr<CVQCatalog> catalog;
    CVQISPtr root;
};

TEST_F(CatalogTreeTest, TheDefaultLayoutShowsTheTreeBesideTheList)
{
    StartOnDemo();
    CGenTreeCtrlMFCImpl* ctrl = tree->GetTree();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_TRUE(tree->IsLoaded());
    EXPECT_TRUE(ctrl->isVisible());
    EXPECT_EQ(ctrl->model()->rowCount(), 2) << "the catalogue and the bookmark folders";
    EXPECT_TRUE(ctrl->isExpanded(IndexOf(root->GetID())));
    EXPECT_EQ(ctrl->currentIndex(), IndexOf(root->GetID()));
    const auto list = QBUI::QueryAppViewCatListImpl(QBUI::FindAppViewByKind(*manager, QBUI::kAppViewCatList));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(qbui::CWidgetHostWnd::WidgetOf(list->GetWnd())->isVisible());
    qbtest::SaveScreenshot(frame, "program_tree_and_list");
}

TEST_F(CatalogTreeTest, ClickingAFolderNodeFillsTheListWithItsChildren)
{
    StartOnDemo();
    CGenTreeCtrlMFCImpl& ctrl = *tree->GetTree();
    const CVQISPtr disc = FirstContainer(root);
    ASSERT_NE(disc, nullptr);
    const QModelIndex node = IndexOf(disc->GetID());
    ctrl.scrollTo(node);
    // The user's click: pressed and released on the folder's label.
    const QPointF at = ctrl.visualRect(node).center();
    const QPointF global = ctrl.viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ctrl.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(ctrl.viewport(), &release);
    EXPECT_EQ(ctrl.currentIndex(), node);

    const auto list = QBUI::QueryAppViewCatListImpl(QBUI::FindAppViewByKind(*manager, QBUI::kAppViewCatList));
    ASSERT_NE(list, nullptr);
    CVQISPtr shown;
    ASSERT_TRUE(list->GetFolder(shown));
    EXPECT_EQ(shown->GetID(), disc->GetID());
    std::vector<std::wstring> expected;
    const CVQISColExPtr children = GetISChildrenCol(disc);
    for (const CVQISPtr& child : *children)
        expected.push_back(GetISDisplayName(child));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(list->GetRowCount(), expected.size());
    qbtest::SaveScreenshot(frame, "program_tree_folder_clicked");
}

TEST_F(CatalogTreeTest, TheItemCommandsSelectAFolderInTheTree)
{
    StartOnDemo();
    const CVQISPtr disc = FirstContainer(root);
    ASSERT_NE(disc, nullptr);
    // A folder two levels down, whose node does not exist until it is selected.
    CVQISPtr folder;
    const CVQISColExPtr children = GetISChildrenCol(disc);
    for (const CVQISPtr& child : *children) {
        if (!child->GetChildIDs().empty()) {
            folder = child;
            break;
        }
    }
    ASSERT_NE(folder, nullptr);
    const QBUI::SItemViewSeams& seams = frame->GetItemController().GetViewSeams();
    ASSERT_TRUE(seams.selectInCatalogTree);
    seams.selectInCatalogTree(SISKey(static_cast<LONGLONG>(folder->GetID()), 0));
    const QModelIndex node = IndexOf(folder->GetID());
    ASSERT_TRUE(node.isValid());
    EXPECT_EQ(tree->GetTree()->currentIndex(), node);
}

} // namespace
