// The window as the user left it: the program in this process on a copy of the demo
// catalogue is closed with tabs of every item-list kind arranged and set up, and started
// again on the same catalogue.

#include "app/program/tests/ProgramTestFixture.h"

#include "app/core/VQISRefHelpers.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/models/VQISLoadHelpers.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/frame/VQFrameTexts.h"
#include "app/shell/items/CCmdCtrlIS.h"
#include "app/shell/layout/CLayoutFile.h"
#include "app/shell/viewcmds/VQAppViewHelpers.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "app/views/CVQAppViewI.h"
#include "catalog/catalog/CVQCatalog.h"
#include "model/helpers/ISNameHelpers.h"
#include "model/helpers/ISTreeHelpers.h"
#include "modules/itemprops/CAppViewISPropsImpl.h"
#include "modules/itemprops/CISPropsDlg.h"
#include "platform/ui/statusbar/CStatusBarPanes.h"
#include "platform/win/StrConv.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/routing/VQCommandState.h"
#include "uifw/views/CAppViewManager.h"
#include "views/list/bar/CISListViewBarCtrl.h"
#include "views/list/displays/CVQISListCtrlWrapperLV.h"
#include "views/list/lists/CAppViewCatListImpl.h"
#include "views/nav/navigation/CISNavComboCtrlI.h"
#include "views/nav/navigation/CISNavigationCombo.h"
#include "views/nav/trees/CGenUITreeISImpl.h"
#include "views/nav/views/CDetailViewBaseImpl.h"
#include "views/nav/views/CAppViewCatTreeImpl.h"

#include <QDockWidget>
#include <QFocusEvent>
#include <QHeaderView>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// A view's own bytes, written in memory.
class CStateBytes : public CVQCADataWriteI {
public:
    bool Write(const void* buffer, DWORD count) override
    {
        const auto* bytes = static_cast<const BYTE*>(buffer);
        m_bytes.insert(m_bytes.end(), bytes, bytes + count);
        return true;
    }
    const std::vector<BYTE>& Bytes() const { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
};

// What a tab shows: its view's kind, view mode, the columns of its details from the left
// and the view's own bytes in the layout.
struct STabState {
    int kind = 0;
    UINT mode = 0;
    std::vector<int> columns;
    std::vector<BYTE> state;

    bool operator==(const STabState&) const = default;
};

class LayoutRestoreTest : public ProgramTestFixture {
protected:
    RKUIMFC::CAppViewManager& Manager() { return *app->GetUIEngine()->GetViewManager(); }
    QTabWidget* Tabs() { return app->GetMainFrame()->findChild<QTabWidget*>(QStringLiteral("tabClient")); }

    std::shared_ptr<QBUI::CAppViewCatListBaseImpl> ViewOfTab(int index)
    {
        QWidget* page = Tabs()->widget(index);
        if (!page)
            return nullptr;
        const int id = page->objectName().mid(3).toInt();
        return std::dynamic_pointer_cast<QBUI::CAppViewCatListBaseImpl>(QBUI::FindAppViewByID(Manager(), id));
    }

    static QBUI::CVQISListCtrlWrapperLV* ListDisplay(const std::shared_ptr<QBUI::CAppViewCatListBaseImpl>& view)
    {
        return dynamic_cast<QBUI::CVQISListCtrlWrapperLV*>(view->GetDisplays().list);
    }

    std::vector<STabState> TabStates()
    {
        std::vector<STabState> states;
        for (int index = 0; index < Tabs()->count(); ++index) {
            const auto view = ViewOfTab(index);
            if (!view) {
                ADD_FAILURE() << "tab " << index << " shows no item list";
                continue;
            }
            STabState state;
            std::size_t record = 0;
            if (Manager().FindViewIndex(view->GetId(), record))
                state.kind = Manager().GetViewKindAt(record);
            state.mode = view->GetViewMode();
            QHeaderView* header = ListDisplay(view)->GetDetailsControl()->header();
            for (int visual = 0; visual < header->count(); ++visual) {
                const int logical = header->logicalIndex(visual);
                if (!header->isSectionHidden(logical))
                    state.columns.push_back(logical * 1000 + header->sectionSize(logical));
            }
            CStateBytes bytes;
            view->SaveState(bytes);
            state.state = bytes.Bytes();
            states.push_back(state);
        }
        return states;
    }

    static std::vector<char> LayoutFileBytes()
    {
        std::ifstream file(qbwin::WideToUtf8(QBUI::CLayoutFile::GetLayoutFilePath()), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // The program on a copy of the demo catalogue; its root of discs and its first disc.
    void StartOnDemo()
    {
        ASSERT_NE(StartOnDemoCopy(ProgramEnv(), QSize(1100, 760)), nullptr);
        qbtest::PumpEvents(50);
        catalog = FindAppModel<CVQAppModelCatalogImpl>()->GetCatalog();
        ASSERT_NE(catalog, nullptr);
        ASSERT_EQ(catalog->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
        const CVQISColExPtr discs = GetISChildrenCol(root);
        ASSERT_FALSE(discs->IsEmpty());
        disc = discs->GetAt(0);
    }

    bool Restart()
    {
        StopApp(app);
        if (!Start(ProgramEnv(), {L"/nosplash", (dir.Path() / "demo.vqdb").wstring()}) || !app->GetMainFrame())
            return false;
        app->GetMainFrame()->resize(1100, 760);
        app->GetMainFrame()->show();
        qbtest::PumpEvents(50);
        return true;
    }

    // The user clicks the item's node in the catalogue tree.
    void ClickInTree(const CVQISPtr& item)
    {
        const auto tree = std::dynamic_pointer_cast<QBUI::CAppViewCatTreeImpl>(
            QBUI::FindAppViewByKind(Manager(), QBUI::kAppViewCatTree));
        ASSERT_NE(tree, nullptr);
        CGenTreeCtrlMFCImpl& ctrl = *tree->GetTree();
        const QModelIndex node = ctrl.IndexOfNode(ctrl.FindNode(QBUI::CGenUITreeISImpl::MakeTreeItemKey(item->GetID())));
        ASSERT_TRUE(node.isValid());
        QTest::mouseClick(ctrl.viewport(), Qt::LeftButton, {}, ctrl.visualRect(node).center());
        qbtest::PumpEvents(20);
    }

    // The name the properties pane shows (empty: it shows no item).
    std::wstring PropertiesName()
    {
        std::size_t position = 0;
        if (!Manager().FindFirstOfKind(QBUI::kAppViewISProps, position))
            return {};
        const auto props = std::dynamic_pointer_cast<QBUI::CAppViewISPropsImpl>(Manager().GetViewAt(position));
        if (!props || !props->GetDialog())
            return {};
        QAbstractItemModel& grid = *props->GetDialog()->Grid().Tree()->model();
        return grid.index(0, 1, grid.index(0, 0)).data().toString().toStdWString();
    }

    std::wstring StatusBarItem()
    {
        QBUI::CStatusBarPanes& panes = *app->GetMainFrame()->GetStatusBarPanes();
        return panes.GetPaneText(panes.CommandToIndex(QBUI::CMainFrame::kPaneFocusedItem)).toStdWString();
    }

    std::shared_ptr<CVQCatalog> catalog;
    CVQISPtr root;
    CVQISPtr disc;
};

// Tabs of the three item-list kinds, moved by the user, each with its own view mode and
// columns, the catalogue list in a disc: after a restart the tabs stand in the same order
// with the same one in front, each as it was; saving again writes the same bytes.
TEST_F(LayoutRestoreTest, TabsAndListsComeBackAsTheUserLeftThem)
{
    ASSERT_NO_FATAL_FAILURE(StartOnDemo());
    QBUI::CMainFrame* frame = app->GetMainFrame();

    // The default layout's list, then one of each kind more, in new tabs.
    ASSERT_EQ(Tabs()->count(), 1);
    for (int kind : {QBUI::kAppViewISSearchRes, QBUI::kAppViewISBkmFolder, QBUI::kAppViewCatList}) {
        RKUIMFC::CAppViewPtr view;
        ASSERT_TRUE(QBUI::CreateAppView(Manager(), catalog, kind, view)) << kind;
    }
    ASSERT_EQ(Tabs()->count(), 4);
    qbtest::PumpEvents(20);

    // Each tab its own mode and columns (a preset, a column made wider).
    const struct {
        UINT mode;
        int preset;
        int wider;
    } setups[] = {
        {QBUI::kViewModeIcons, 1, 60}, {QBUI::kViewModeDetails, 3, 90}, {QBUI::kViewModeList, 2, 30}, {QBUI::kViewModeReport, 4, 10},
    };
    for (int index = 0; index < 4; ++index) {
        const auto view = ViewOfTab(index);
        ASSERT_NE(view, nullptr);
        QBUI::CVQISListCtrlWrapperLV* list = ListDisplay(view);
        list->GetColumnsManager().ApplyColumnPreset(setups[index].preset);
        QHeaderView* header = list->GetDetailsControl()->header();
        header->resizeSection(0, header->sectionSize(0) + setups[index].wider);
        view->SetViewMode(setups[index].mode);
    }
    // The second catalogue list (the one brought up last) shows a disc, the first the root.
    const auto second = std::dynamic_pointer_cast<QBUI::CAppViewCatListImpl>(ViewOfTab(3));
    ASSERT_NE(second, nullptr);
    second->SetPendingFolder(*catalog->GetCatalogGUID(), disc->GetID());
    second->ShowPendingFolder();
    qbtest::PumpEvents(20);
    const auto folderOf = [this](int tab) {
        CVQISPtr shown;
        const auto list = std::dynamic_pointer_cast<QBUI::CAppViewCatListImpl>(ViewOfTab(tab));
        return list && list->GetFolder(shown) ? shown->GetID() : ULONGLONG{0};
    };
    ASSERT_EQ(folderOf(3), disc->GetID());
    ASSERT_EQ(folderOf(0), root->GetID());

    // The user moves the tabs: the bookmark folder first, the search results last; the
    // second catalogue list in front.
    Tabs()->tabBar()->moveTab(2, 0);  // bookmark, list, search, list 2
    Tabs()->tabBar()->moveTab(2, 3);  // bookmark, list, list 2, search
    Tabs()->setCurrentIndex(2);
    qbtest::PumpEvents(20);
    const std::vector<STabState> before = TabStates();
    ASSERT_EQ(before.size(), 4u);
    const std::vector<int> kinds = {QBUI::kAppViewISBkmFolder, QBUI::kAppViewCatList, QBUI::kAppViewCatList,
                                    QBUI::kAppViewISSearchRes};
    for (std::size_t i = 0; i < kinds.size(); ++i)
        ASSERT_EQ(before[i].kind, kinds[i]) << i;
    qbtest::SaveScreenshot(frame, "program_layout_before");

    ASSERT_TRUE(Restart());
    const std::vector<char> saved = LayoutFileBytes();
    ASSERT_FALSE(saved.empty());
    ASSERT_EQ(Tabs()->count(), 4);
    const std::vector<STabState> after = TabStates();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(after[i].kind, before[i].kind);
        EXPECT_EQ(after[i].mode, before[i].mode);
        EXPECT_EQ(after[i].columns, before[i].columns);
        EXPECT_EQ(after[i].state, before[i].state);
    }
    EXPECT_EQ(Tabs()->currentIndex(), 2);
    EXPECT_EQ(folderOf(2), disc->GetID()) << "the list forgot its folder";
    EXPECT_EQ(folderOf(1), root->GetID());
    qbtest::SaveScreenshot(app->GetMainFrame(), "program_layout_after");

    // Saved again unchanged: the same bytes.
    ASSERT_TRUE(Restart());
    EXPECT_EQ(LayoutFileBytes(), saved);
    EXPECT_EQ(TabStates(), before);
}

// What each place of the window names as the item the user is at: the tree's selected node,
// the catalogue list's folder (and its caption), the properties pane and the status bar.
struct SShownItems {
    ULONGLONG treeNode = 0;
    ULONGLONG listFolder = 0;
    std::wstring listCaption;
    std::wstring properties;
    std::wstring statusBar;
};

// The user left the list at the root or at a disc clicked in the tree: after a restart,
// which brings the list's folder back, the tree selects that folder, and the properties
// and the status bar name it as the list's caption does.
class ReopenedPlaceTest : public LayoutRestoreTest, public testing::WithParamInterface<bool> {};

TEST_P(ReopenedPlaceTest, TheTreeTheListAndThePanesNameOneItemAfterARestart)
{
    const bool atDisc = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartOnDemo());
    const CVQISPtr expected = atDisc ? disc : root;
    const auto tree = [this] {
        return std::dynamic_pointer_cast<QBUI::CAppViewCatTreeImpl>(
            QBUI::FindAppViewByKind(Manager(), QBUI::kAppViewCatTree));
    };
    ASSERT_NE(tree(), nullptr);
    if (atDisc) {
        ASSERT_NO_FATAL_FAILURE(ClickInTree(expected));
    }

    const auto shown = [&] {
        SShownItems items;
        SISKey focused;
        SISKeyArray keys;
        if (tree()->GetSelection(focused, keys))
            items.treeNode = static_cast<ULONGLONG>(focused.id);
        const auto list = QBUI::QueryAppViewCatListImpl(QBUI::FindAppViewByKind(Manager(), QBUI::kAppViewCatList));
        CVQISPtr folder;
        if (list && list->GetFolder(folder) && folder)
            items.listFolder = folder->GetID();
        if (list && list->GetViewBar())
            items.listCaption = list->GetViewBar()->GetTitle().toStdWString();
        items.properties = PropertiesName();
        items.statusBar = StatusBarItem();
        return items;
    };
    const SShownItems before = shown();
    ASSERT_EQ(before.treeNode, expected->GetID());
    ASSERT_EQ(before.listFolder, expected->GetID());

    ASSERT_TRUE(Restart());
    // The user's first look goes to the tree, which takes the focus.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(tree()->GetTree(), &focusIn);
    qbtest::PumpEvents(20);
    const SShownItems after = shown();
    const std::wstring name = GetISDisplayName(expected);
    EXPECT_EQ(after.treeNode, expected->GetID()) << "the tree selects another node than the list's folder";
    EXPECT_EQ(after.listFolder, expected->GetID());
    EXPECT_EQ(after.listCaption.rfind(name, 0), 0u) << qbwin::WideToUtf8(after.listCaption);
    EXPECT_EQ(after.properties, name);
    EXPECT_EQ(after.statusBar, QBUI::MakeFocusedItemPaneText(expected));
    qbtest::SaveScreenshot(app->GetMainFrame(), atDisc ? "program_reopened_at_disc" : "program_reopened_at_root");
}

INSTANTIATE_TEST_SUITE_P(LeftAtTheRootOrADisc, ReopenedPlaceTest, testing::Bool());

// After a restart the list shows its folder with a row selected, and keeps it: when the list
// has the focus again (as when the day's tip shown at start-up closes), the panes name that
// row, not nothing; the detail views' item combos list the list's rows, not those of the
// empty search results in the tab behind it.
TEST_F(LayoutRestoreTest, TheReopenedListKeepsItsSelectedRowForThePanes)
{
    ASSERT_NO_FATAL_FAILURE(StartOnDemo());
    RKUIMFC::CAppViewPtr results;
    ASSERT_TRUE(QBUI::CreateAppView(Manager(), catalog, QBUI::kAppViewISSearchRes, results));
    Tabs()->setCurrentIndex(0);
    qbtest::PumpEvents(20);
    ASSERT_NO_FATAL_FAILURE(ClickInTree(disc));
    ASSERT_TRUE(Restart());
    ASSERT_EQ(Tabs()->count(), 2);
    const auto list = QBUI::QueryAppViewCatListImpl(QBUI::FindAppViewByKind(Manager(), QBUI::kAppViewCatList));
    ASSERT_NE(list, nullptr);
    SISKey focused;
    SISKeyArray keys;
    ASSERT_TRUE(list->GetSelection(focused, keys));
    ASSERT_FALSE(keys.empty()) << "the reopened list lost its selected row";

    // The detail views' item combos list the rows, the shown one chosen.
    const auto ExpectCombosListTheRows = [&] {
        for (int kind : {QBUI::kAppViewISProps, QBUI::kAppViewItemPreview, QBUI::kAppViewItemNotes}) {
            const auto view = std::dynamic_pointer_cast<QBUI::CDetailViewBaseImpl>(QBUI::FindAppViewByKind(Manager(), kind));
            ASSERT_TRUE(view && view->GetNavigation() && view->GetNavigation()->GetCombo()) << kind;
            const QBUI::CISNavComboCtrlI& combo = *view->GetNavigation()->GetCombo();
            EXPECT_EQ(combo.GetCount(), static_cast<int>(list->GetRowCount())) << kind;
            EXPECT_GE(combo.GetCurSel(), 0) << kind;
        }
    };
    ExpectCombosListTheRows();

    QWidget* rows = list->GetCurrentDisplay()->focusProxy();
    ASSERT_NE(rows, nullptr);
    QFocusEvent focusIn(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(rows, &focusIn);
    qbtest::PumpEvents(20);
    CVQISPtr item;
    ASSERT_EQ(LoadISByRef(keys.front(), item), S_OK);
    EXPECT_EQ(PropertiesName(), GetISDisplayName(item));
    EXPECT_EQ(StatusBarItem(), QBUI::MakeFocusedItemPaneText(item));
    ExpectCombosListTheRows();
}

// The notes and properties panes closed by the user come back through View > Item Notes and
// View > Item Properties (checked while open, not while closed), also after a restart with
// them closed.
TEST_F(LayoutRestoreTest, ClosedPanesComeBackThroughTheirViewCommands)
{
    QBUI::CMainFrame* frame = StartOnDemoCopy(ProgramEnv(), QSize(1100, 760));
    ASSERT_NE(frame, nullptr);
    qbtest::PumpEvents(50);
    const std::pair<UINT, int> panes[] = {{916, QBUI::kAppViewItemNotes}, {902, QBUI::kAppViewISProps}};
    const auto pane = [this](int kind) -> QDockWidget* {
        const RKUIMFC::CAppViewPtr view = QBUI::FindAppViewByKind(Manager(), kind);
        return view ? app->GetMainFrame()->findChild<QDockWidget*>(QStringLiteral("pane%1").arg(view->GetId())) : nullptr;
    };
    const auto checked = [this](UINT id) { return QueryCommandState(*app->GetMainFrame(), id).checked; };
    for (const auto& [command, kind] : panes) {
        SCOPED_TRACE(command);
        ASSERT_NE(pane(kind), nullptr);
        EXPECT_TRUE(checked(command));
        pane(kind)->close();
        qbtest::PumpEvents(20);
        EXPECT_EQ(QBUI::FindAppViewByKind(Manager(), kind), nullptr) << "the closed pane's view stayed";
        EXPECT_FALSE(checked(command));
    }

    ASSERT_TRUE(Restart());
    for (const auto& [command, kind] : panes) {
        SCOPED_TRACE(command);
        EXPECT_EQ(pane(kind), nullptr);
        app->GetMainFrame()->OnCmdMsg(command, CN_COMMAND, nullptr, nullptr);
        qbtest::PumpEvents(20);
        ASSERT_NE(pane(kind), nullptr) << "the command did not bring the pane back";
        EXPECT_TRUE(pane(kind)->isVisible());
        EXPECT_TRUE(checked(command));
        const auto view = QBUI::QueryVQAppViewI(QBUI::FindAppViewByKind(Manager(), kind));
        EXPECT_NE(view, nullptr);
    }
    qbtest::SaveScreenshot(app->GetMainFrame(), "program_panes_back");
}

} // namespace
