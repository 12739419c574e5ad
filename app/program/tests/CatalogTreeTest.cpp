// The catalogue tree in the whole program, opened on the demo catalogue: the default layout
// shows it beside the folder list, a click on a folder node fills the list with the folder's
// children, a click on a bookmark folder lists it and makes it the list folder (2101, 2102),
// the item commands' selection in the tree (2102) reaches it, and a bookmark folder's menu
// makes a folder in it, into which an item is then moved.

#include "app/program/tests/ProgramTestFixture.h"

#include "app/commands/VQItemCommandTables.h"
#include "app/core/VQISRefHelpers.h"
#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/frame/CMainFrame.h"
#include "app/shell/items/CCmdCtrlIS.h"
#include "app/shell/viewcmds/VQAppViewHelpers.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "app/views/CAppViewISBkmFolderI.h"
#include "catalog/bookmarks/CCatModuleI.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "model/helpers/ISNameHelpers.h"
#include "model/helpers/ISTreeHelpers.h"
#include "catalog/vfolders/UserItems.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "scan/services/ItemCatalogModules.h"
#include "dialogs/bookmarks/CVQDlgSelectISBkmFolder.h"
#include "testsupport/ui/ModalDriver.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/combos/CComboBoxTree.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"
#include "views/list/helpers/VQListViewHelpers.h"
#include "views/list/lists/CAppViewCatListImpl.h"
#include "views/nav/trees/CGenUITreeISImpl.h"
#include "views/nav/views/CAppViewCatTreeImpl.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

class CatalogTreeTest : public ProgramTestFixture {
protected:
    void TearDown() override
    {
        // A test that changed the catalogue answers the closing program's save question No.
        QBUI::CTaskDialog::SetAutoAnswerHook([](QMessageBox& box) { QBUI::ClickTaskDialogButton(box, 7); });
        ProgramTestFixture::TearDown();
        QBUI::CTaskDialog::SetAutoAnswerHook({});
    }
    // dialogs: modal dialogs run (a ModalDriver answers them) instead of ending at once.
    void StartOnDemo(bool dialogs = false)
    {
        SAppEnvironment env = ProgramEnv();
        if (dialogs)
            env.runModal = [](QDialog& dialog) { return dialog.exec(); };
        frame = StartOnDemoCopy(std::move(env), QSize(1024, 700));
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
    // The user's click: pressed and released on the node's label.
    void Click(const QModelIndex& node)
    {
        CGenTreeCtrlMFCImpl& ctrl = *tree->GetTree();
        ASSERT_TRUE(node.isValid());
        ctrl.scrollTo(node);
        const QPointF at = ctrl.visualRect(node).center();
        const QPointF global = ctrl.viewport()->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(ctrl.viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(ctrl.viewport(), &release);
    }
    // The user's right click on the node; menu gets the popup menu that it opens (the
    // commands' ids and texts) and says which command to choose, 0 for none.
    void RightClick(const QModelIndex& node, const std::function<int(QMenu&)>& menu)
    {
        CGenTreeCtrlMFCImpl& ctrl = *tree->GetTree();
        ASSERT_TRUE(node.isValid());
        ctrl.scrollTo(node);
        const QPoint at = ctrl.visualRect(node).center();
        bool shown = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!popup)
                return;
            poll.stop();
            shown = true;
            const int chosen = menu(*popup);
            QAction* action = nullptr;
            for (QAction* a : popup->actions()) {
                if (chosen != 0 && a->data().toInt() == chosen)
                    action = a;
            }
            popup->close();
            if (action)
                action->trigger();
        });
        poll.start();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, ctrl.viewport()->mapToGlobal(at));
        QApplication::sendEvent(ctrl.viewport(), &event);
        EXPECT_TRUE(shown) << "no menu was shown";
    }
    // The folder the bookmark-folder list shows; 0 when there is no such list. Only when
    // that list is the active view, with active.
    ULONGLONG BkmListFolder(bool active = false)
    {
        RKUIMFC::CAppViewPtr view;
        if (active) {
            if (!manager->GetActiveView(view))
                return 0;
        } else {
            view = QBUI::FindAppViewByKind(*manager, QBUI::kAppViewISBkmFolder);
        }
        const QBUI::CAppViewISBkmFolderPtr list = QBUI::QueryAppViewISBkmFolderI(view);
        return list ? list->GetFolderID() : 0;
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
    EXPECT_TRUE(QBUI::CWidgetHostWnd::WidgetOf(list->GetWnd())->isVisible());
    qbtest::SaveScreenshot(frame, "program_tree_and_list");
}

TEST_F(CatalogTreeTest, ClickingAFolderNodeFillsTheListWithItsChildren)
{
    StartOnDemo();
    CGenTreeCtrlMFCImpl& ctrl = *tree->GetTree();
    const CVQISPtr disc = FirstContainer(root);
    ASSERT_NE(disc, nullptr);
    const QModelIndex node = IndexOf(disc->GetID());
    Click(node);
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

// A bookmark folder opened in the tree is listed, and is the list folder from then on: after
// the user went back to the catalogue's folders, "show the list folder" (2101) lists it again
// and activates the list.
TEST_F(CatalogTreeTest, ABookmarkFolderOpenedInTheTreeIsTheListFolder)
{
    StartOnDemo();
    const auto bookmarks = VQScan::FindCatalogModule<VQBkmFolders::CCatModuleI>(*catalog, GUID_CM_ISBkmFolders,
                                                                                IID_VQBkmFoldersCatModuleI);
    ASSERT_NE(bookmarks, nullptr);
    CVQISPtr bkmRoot;
    ASSERT_EQ(bookmarks->GetRootFolder(bkmRoot), S_OK);
    CVQISPtr later;
    ASSERT_EQ(AddVirtualFolder(L"Later", bkmRoot, &later), S_OK);
    const auto view = FindAppModel<CVQAppModelISViewImpl>();
    ASSERT_NE(view, nullptr);
    // The bookmark root's children changed: the tree reads them again.
    CVQMVCMsgISChangedImpl changed(
        SISChangeRecords{SISChangeRecord{SISKey(static_cast<LONGLONG>(bkmRoot->GetID()), 0), 2, 0}});
    view->Notify(0, &changed);
    ULONGLONG listFolder = 0;
    ASSERT_FALSE(view->GetListFolderID(listFolder)) << "no bookmark folder opened yet";

    tree->GetTree()->expand(IndexOf(bkmRoot->GetID()));
    Click(IndexOf(later->GetID()));
    EXPECT_EQ(BkmListFolder(), later->GetID()) << "the bookmark-folder list shows the folder";
    ASSERT_TRUE(view->GetListFolderID(listFolder));
    EXPECT_EQ(listFolder, later->GetID());
    qbtest::SaveScreenshot(frame, "program_tree_bookmark_folder_clicked");

    const CVQISPtr disc = FirstContainer(root);
    ASSERT_NE(disc, nullptr);
    Click(IndexOf(disc->GetID()));
    ASSERT_TRUE(view->GetListFolderID(listFolder));
    EXPECT_EQ(listFolder, later->GetID()) << "a catalogue folder is no bookmark folder";
    ASSERT_EQ(BkmListFolder(true), 0u) << "the tree is the active view";
    frame->OnCmdMsg(VQItemCmd::kShowListFolder, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(BkmListFolder(true), later->GetID());
}

// A bookmark folder's menu offers Show and New Folder (commands with no menu or toolbar of
// their own, captioned by their strings); New Folder makes a folder in the folder whose menu
// it was, and an item of that folder is then moved into the new one.
TEST_F(CatalogTreeTest, ABookmarkFoldersMenuMakesASubfolderThatAnItemIsMovedInto)
{
    StartOnDemo(true);
    const auto bookmarks = VQScan::FindCatalogModule<VQBkmFolders::CCatModuleI>(*catalog, GUID_CM_ISBkmFolders,
                                                                                IID_VQBkmFoldersCatModuleI);
    ASSERT_NE(bookmarks, nullptr);
    CVQISPtr bkmRoot;
    ASSERT_EQ(bookmarks->GetRootFolder(bkmRoot), S_OK);
    const CVQISPtr disc = FirstContainer(root);
    ASSERT_NE(disc, nullptr);
    ASSERT_EQ(bookmarks->AddItems(bkmRoot->GetID(), {disc->GetID()}), S_OK);

    std::vector<std::wstring> texts;
    RightClick(IndexOf(bkmRoot->GetID()), [&](QMenu& menu) {
        for (QAction* action : menu.actions()) {
            if (!action->isSeparator())
                texts.push_back(action->text().remove(QLatin1Char('&')).toStdWString());
        }
        qbtest::SaveScreenshot(&menu, "program_bookmark_folder_menu");
        return static_cast<int>(VQItemCmd::kNewVirtualFolderInListFolder);
    });
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"Show"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"New Folder"), texts.end());
    qbtest::PumpEvents(20);
    CVQISPtr made;
    const CVQISColExPtr folders = GetISChildrenCol(bkmRoot);
    for (const CVQISPtr& child : *folders) {
        if (GetISDisplayName(child) == L"New Folder")
            made = child;
    }
    ASSERT_NE(made, nullptr) << "no folder was made in the bookmark root";
    EXPECT_TRUE(IndexOf(made->GetID()).isValid()) << "the tree shows the new folder";

    // The new folder is selected (to be renamed) and so listed. The root's item, in the
    // root's list, goes to the new folder through the picker.
    EXPECT_EQ(BkmListFolder(), made->GetID());
    const QBUI::SItemViewSeams& seams = frame->GetItemController().GetViewSeams();
    ASSERT_TRUE(seams.showListFolder);
    seams.showListFolder(bkmRoot->GetID());
    ASSERT_EQ(BkmListFolder(true), bkmRoot->GetID());
    const QBUI::CAppViewISBkmFolderPtr list = QBUI::QueryAppViewISBkmFolderI(QBUI::FindAppViewByKind(*manager, QBUI::kAppViewISBkmFolder));
    ASSERT_NE(list, nullptr);
    const auto view = FindAppModel<CVQAppModelISViewImpl>();
    SISKey key;
    ASSERT_EQ(GetISRef(*disc, key), 1);
    view->SetSelection(key, SISKeyArray{key}, 0);
    qbtest::ModalDriver picker([&](QWidget* modal) {
        auto* dialog = qobject_cast<QBUI::CVQDlgSelectISBkmFolder*>(modal);
        ASSERT_NE(dialog, nullptr);
        QBUI::CGenUITreePtr model;
        QBUI::SGenTreeKey selected;
        ASSERT_TRUE(dialog->GetCombo()->GetSelection(model, selected));
        QBUI::CGenUITreeItemPtr node;
        ASSERT_TRUE(model->GetItem(QBUI::CGenUITreeISImpl::MakeTreeItemKey(made->GetID()), node));
        dialog->GetCombo()->SelectItem(node);
        dialog->accept();
    });
    frame->OnCmdMsg(VQItemCmd::kMoveToBkmFolder, CN_COMMAND, nullptr, nullptr);
    ASSERT_TRUE(picker.Acted());
    std::vector<ULONGLONG> ids;
    ASSERT_EQ(bookmarks->GetFolderItems(made->GetID(), ids), S_OK);
    EXPECT_EQ(ids, std::vector<ULONGLONG>{disc->GetID()});
    ASSERT_EQ(bookmarks->GetFolderItems(bkmRoot->GetID(), ids), S_OK);
    EXPECT_TRUE(ids.empty());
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
