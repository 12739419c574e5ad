// The whole program in this process, as main() puts it together: the window libraries
// installed through their start-up functions, the application started on a catalogue,
// what the main window then holds.

#include "app/program/tests/ProgramTestFixture.h"

#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/viewcmds/VQAppViewHelpers.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "catalog/catalog/CVQCatalog.h"
#include "model/helpers/ISNameHelpers.h"
#include "model/helpers/ISTreeHelpers.h"
#include "model/item/ISParentChain.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/views/CAppViewManager.h"
#include "views/list/displays/CISListItemModel.h"
#include "views/list/displays/CVQISListCtrlWrapperLV.h"
#include "views/list/helpers/VQListViewHelpers.h"
#include "views/list/lists/CAppViewCatListImpl.h"
#include "views/list/lists/CAppViewISSearchResLImpl.h"
#include "app/models/CVQAppModelCatSearchImpl.h"
#include "app/shell/frame/CFrameCommandBars.h"
#include "app/shell/search/CCmdCtrlSearch.h"
#include "app/models/VQISLoadHelpers.h"
#include "app/views/CAppViewISBkmFolderI.h"
#include "catalog/bookmarks/CCatModuleI.h"
#include "catalog/module/CatalogGuids.h"
#include "views/list/bar/CISListViewBarCtrl.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"

#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <QLineEdit>
#include "app/shell/application/CVQApp.h"
#include "app/shell/frame/CMainFrame.h"
#include "app/shell/items/CCmdCtrlIS.h"
#include "app/shell/scan/VQScanDialogs.h"
#include "core/settings/CVQSettingsFileRegImpl.h"
#include "database/archives/CRKGetPasswordNoUIImpl.h"
#include "platform/win/StrConv.h"
#include "services/settings/VQAppSettingsFile.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/app/StopApp.h"

#include <QDialog>
#include <QHeaderView>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Starts the program in this process, drives it through main-window commands, seams and toolbar
// actions, and reads the outcome back from views, models and Qt widgets. The two seam tests wrap
// the installWindows hook before the start; the others run on a copy of the demo catalogue. There
// a command or seam changes the active view, the view manager is asked for that view, and its
// folder, selection or rows are compared with what the catalogue itself says.
class ItemListViewsTest : public ProgramTestFixture {
protected:
    // The program started on a copy of the demo catalogue, its window at a usual size.
    QBUI::CMainFrame* StartOnDemoCatalog()
    {
        QBUI::CMainFrame* frame = StartOnDemoCopy(ProgramEnv());
        // A failed start gives null, which is handed on for the caller to assert.
        if (frame)
            frame->resize(1024, 700);
        return frame;
    }
};

// The windows' hook runs once, on the made main window, after the application set the
// common commands' environment; what it fills stays, beside what the application set.
TEST_F(ItemListViewsTest, TheWindowsHookRunsOnceAfterTheApplicationsOwnSeams)
{
    SAppEnvironment env = ProgramEnv();
    // The wrapper below calls this hook, and calling an empty std::function would throw.
    ASSERT_TRUE(env.installWindows);
    int runs = 0;
    bool commonSetBefore = false;
    // The capture copies the program's hook while the lambda is being built, before the assignment
    // replaces the member. The wrapper therefore calls the program's hook and not itself.
    env.installWindows = [&runs, &commonSetBefore, program = env.installWindows](QBUI::CMainFrame& frame) {
        ++runs;
        // Read before the program's hook runs, so it shows only what the application had set by
        // then.
        commonSetBefore = frame.GetCommonCommandEnv().settings && frame.GetCommonCommandEnv().checkForUpdate;
        program(frame);
        // Set after the program's hook, so these two replace whatever it put there. The checks
        // after Start then show that nothing cleared them later.
        frame.GetEditSeams().editWebLink = [](QWidget*, QBUI::SWebLinkInput&) { return false; };
        frame.GetCommonCommandEnv().aboutBox = [](QWidget*) {};
    };
    ASSERT_TRUE(Start(std::move(env)));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(commonSetBefore);
    QBUI::CMainFrame* frame = app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->GetEditSeams().editWebLink);
    EXPECT_TRUE(frame->GetCommonCommandEnv().aboutBox);
    EXPECT_TRUE(frame->GetCommonCommandEnv().settings);
    // The wrapper does not touch this field, so it must come from the application or from the
    // program's own hook and have survived the rest of the start.
    EXPECT_TRUE(frame->GetCommonCommandEnv().dayTipLinks.runCommand);
}

// Two libraries filling fields of the same seams keep each other's: each reads the
// seams, fills its own fields and sets them back.
TEST_F(ItemListViewsTest, TwoLibrariesFillingTheItemViewSeamsKeepEachOthersFields)
{
    SAppEnvironment env = ProgramEnv();
    env.installWindows = [program = env.installWindows](QBUI::CMainFrame& frame) {
        program(frame);
        QBUI::CCmdCtrlIS& items = frame.GetItemController();
        // This is a copy: changing it has no effect on the controller until it is set back.
        QBUI::SItemViewSeams first = items.GetViewSeams();
        first.selectInCatalogTree = [](const SISKey&) {};
        items.SetViewSeams(std::move(first));
        // Read only after the first set, so this copy already holds selectInCatalogTree. Had both
        // copies been taken at the start, setting the second would have dropped the first one's
        // field.
        QBUI::SItemViewSeams second = items.GetViewSeams();
        second.activeBkmFolder = [](ULONGLONG&) { return false; };
        items.SetViewSeams(std::move(second));
        // The scan dialogs' seams follow the same pattern: the whole set is read, single fields
        // are changed and the whole set is put back.
        QBUI::SScanDialogSeams scan = frame.GetScanDialogs();
        scan.discMatch = nullptr;
        scan.selectInCatalogList = [](const SISKey&) { return false; };
        frame.SetScanDialogs(std::move(scan));
    };
    ASSERT_TRUE(Start(std::move(env)));
    const QBUI::SItemViewSeams& seams = app->GetMainFrame()->GetItemController().GetViewSeams();
    EXPECT_TRUE(seams.selectInCatalogTree);
    EXPECT_TRUE(seams.activeBkmFolder);
    EXPECT_TRUE(app->GetMainFrame()->GetScanDialogs().selectInCatalogList);
}

// The program opened on a catalogue shows the catalogue list of the root's children: the
// list's window is in the main window's widget tree with its rows.
TEST_F(ItemListViewsTest, TheCatalogueListShowsTheRootsChildren)
{
    QBUI::CMainFrame* frame = StartOnDemoCatalog();
    ASSERT_NE(frame, nullptr);

    // The expected names come from the catalogue, not from a view. Both sides are sorted before
    // the comparison, so row order does not matter but a missing or doubled name does.
    std::vector<std::wstring> expected;
    const auto catalog = FindAppModel<CVQAppModelCatalogImpl>()->GetCatalog();
    ASSERT_NE(catalog, nullptr);
    CVQISPtr root;
    ASSERT_EQ(catalog->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
    const CVQISColExPtr children = GetISChildrenCol(root);
    for (const CVQISPtr& child : *children)
        expected.push_back(GetISDisplayName(child));
    // Without this, an empty catalogue and an empty list would compare equal and prove nothing.
    ASSERT_FALSE(expected.empty());
    std::sort(expected.begin(), expected.end());

    QWidget* listWnd = nullptr;
    for (QWidget* widget : frame->findChildren<QWidget*>()) {
        if (QBUI::WidgetId(widget) == static_cast<int>(QBUI::kCatListControlId))
            listWnd = widget;
    }
    ASSERT_NE(listWnd, nullptr) << "no catalogue list in the main window";
    // isHidden tells only whether the widget itself was hidden; unlike isVisible it does not
    // depend on its parents being shown.
    EXPECT_FALSE(listWnd->isHidden());
    QTreeView* details = nullptr;
    // The list can hold more than one tree view. The one not hidden within the list is the display
    // in use, whether or not the window is on screen.
    for (QTreeView* tree : listWnd->findChildren<QTreeView*>()) {
        if (tree->isVisibleTo(listWnd))
            details = tree;
    }
    ASSERT_NE(details, nullptr) << "the list shows no details";
    std::vector<std::wstring> shown;
    for (int row = 0; row < details->model()->rowCount(); ++row)
        shown.push_back(details->model()->index(row, 0).data().toString().toStdWString());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, expected);

    // The list is the program's folder list, showing the root.
    const auto manager = app->GetUIEngine()->GetViewManager();
    const auto list = QBUI::QueryAppViewCatListImpl(QBUI::FindAppViewByKind(*manager, QBUI::kAppViewCatList));
    ASSERT_NE(list, nullptr);
    CVQISPtr folder;
    ASSERT_TRUE(list->GetFolder(folder));
    // Compared by id, since the list and the catalogue need not hand out the same object.
    EXPECT_EQ(folder->GetID(), root->GetID());
    qbtest::SaveScreenshot(frame, "program_catalog_list");
}

// The item commands' seams that the lists fill act on the running program: 217 brings up a
// new list at a folder, the scan's locating selects in the active list, 132 selects an item
// of another folder by bringing the list there.
TEST_F(ItemListViewsTest, TheListSeamsLocateAndSelectItemsInTheRunningProgram)
{
    QBUI::CMainFrame* frame = StartOnDemoCatalog();
    ASSERT_NE(frame, nullptr);
    const auto manager = app->GetUIEngine()->GetViewManager();
    const auto catalog = FindAppModel<CVQAppModelCatalogImpl>()->GetCatalog();
    CVQISPtr root;
    ASSERT_EQ(catalog->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
    const CVQISColExPtr discs = GetISChildrenCol(root);
    ASSERT_FALSE(discs->IsEmpty());
    const CVQISPtr disc = discs->GetAt(0);
    const CVQISColExPtr inDisc = GetISChildrenCol(disc);
    ASSERT_FALSE(inDisc->IsEmpty());
    const SISKey discKey(static_cast<LONGLONG>(disc->GetID()), 0);
    // The IsEmpty check above keeps GetCount() - 1 from wrapping around.
    const SISKey childKey(static_cast<LONGLONG>(inDisc->GetAt(inDisc->GetCount() - 1)->GetID()), 0);

    const auto lists = [&manager] {
        int count = 0;
        for (std::size_t i = 0; i < manager->GetViewCount(); ++i)
            count += manager->GetViewKindAt(i) == QBUI::kAppViewCatList ? 1 : 0;
        return count;
    };
    // Asks the manager on each call, because the steps below change the active view. The result is
    // null when the active view is not a catalogue list, which the two helpers below accept.
    const auto activeList = [&manager] {
        RKUIMFC::CAppViewPtr active;
        manager->GetActiveView(active);
        return QBUI::QueryAppViewCatListImpl(active);
    };
    // Gives 0 when there is no list or it has no folder, so a comparison with a real item's id
    // fails cleanly instead of dereferencing null.
    const auto shownBy = [](const std::shared_ptr<QBUI::CAppViewCatListImpl>& list) {
        CVQISPtr folder;
        return list && list->GetFolder(folder) ? folder->GetID() : 0;
    };
    const auto focusedIn = [](const std::shared_ptr<QBUI::CAppViewCatListImpl>& list) {
        SISKey key;
        return list && list->GetFocusedIS(key) ? key : SISKey();
    };

    const QBUI::SItemViewSeams& seams = frame->GetItemController().GetViewSeams();
    ASSERT_TRUE(seams.locateInCatalogList && seams.selectInItemView);
    ASSERT_TRUE(frame->GetScanDialogs().selectInCatalogList);
    // Taken as a base, so the test does not depend on how many lists the default layout opens.
    const int before = lists();
    // With true, the disc opens in a list of its own: the count rises by one and the new list
    // becomes the active one.
    ASSERT_TRUE(seams.locateInCatalogList(disc, true));
    EXPECT_EQ(lists(), before + 1);
    EXPECT_EQ(shownBy(activeList()), disc->GetID());

    // The active list now shows the inside of the disc, so the child has a row there. The disc
    // itself is a row of the root's list, so the next call must answer false.
    EXPECT_TRUE(frame->GetScanDialogs().selectInCatalogList(childKey));
    EXPECT_EQ(focusedIn(activeList()), childKey);
    EXPECT_FALSE(frame->GetScanDialogs().selectInCatalogList(discKey)) << "no row of the disc in its own list";

    // The disc lies in another folder than the one shown, so the active list has to go up to the
    // root before it can focus it. The count stays at before + 1, which shows that the list was
    // moved and no further one opened.
    EXPECT_TRUE(seams.selectInItemView(discKey));
    EXPECT_EQ(shownBy(activeList()), root->GetID());
    EXPECT_EQ(focusedIn(activeList()), discKey);
    EXPECT_EQ(lists(), before + 1);
}

// The quick search runs in the program and shows what it found in a results list: with the
// reuse flag the same list takes the next results, without it another list opens.
TEST_F(ItemListViewsTest, TheQuickSearchShowsItsResultsInAResultsList)
{
    QBUI::CMainFrame* frame = StartOnDemoCatalog();
    ASSERT_NE(frame, nullptr);
    const auto manager = app->GetUIEngine()->GetViewManager();
    const auto search = FindAppModel<CVQAppModelCatSearchImpl>();
    ASSERT_NE(search, nullptr);
    // The search settings are fixed here, so the results do not hang on whatever the model starts
    // with. The limit is the largest DWORD value, 4294967295.
    search->SetSearchType(0);
    search->SetTermProperties(L"SDAAls");
    search->SetSearchLimit(static_cast<DWORD>(-1));
    QLineEdit* box = frame->GetFrameCommandBars().GetQuickSearchEdit();
    ASSERT_NE(box, nullptr);

    // Collects the views of the results kind afresh on each call, so its size is the number of
    // results lists open at that moment.
    const auto resultLists = [&manager] {
        std::vector<std::shared_ptr<QBUI::CAppViewISSearchResLImpl>> lists;
        for (std::size_t i = 0; i < manager->GetViewCount(); ++i) {
            if (manager->GetViewKindAt(i) == QBUI::kAppViewISSearchRes)
                lists.push_back(VQQueryInterface<QBUI::CAppViewISSearchResLImpl>(
                    manager->GetViewAt(i), QBUI::CAppViewISSearchResLImpl::GetIID()));
        }
        return lists;
    };
    // Reads the list through its selection: everything is selected, then each key is loaded from
    // the catalogue for its name. An empty list has no selection and gives no names. The list's
    // own selection is changed by this.
    const auto namesIn = [](const std::shared_ptr<QBUI::CAppViewISSearchResLImpl>& list) {
        std::vector<std::wstring> names;
        SISKey focused;
        SISKeyArray keys;
        list->SelectAll();
        if (!list->GetSelection(focused, keys))
            return names;
        for (const SISKey& key : keys) {
            CVQISPtr item;
            if (SUCCEEDED(LoadISByRef(key, item)) && item)
                names.push_back(GetISDisplayName(item));
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    // Takes the user's path, text in the box and then the command. The checks follow without
    // pumping events, so the results must be in place when the command returns.
    const auto quickSearch = [&](const char* text) {
        box->setText(QString::fromUtf8(text));
        frame->OnCmdMsg(QBUI::CCmdCtrlSearch::kCmdQuickSearch, CN_COMMAND, nullptr, nullptr);
    };

    struct SCase {
        const char* text;
        bool reuse;
        std::size_t lists;
        std::vector<std::wstring> found;
    };
    // The order of the rows matters, since each one works on the lists left by the one before. The
    // first opens a list, the second reuses it, the third opens another because reuse is off, and
    // the fourth reuses again, so the counts run 1, 1, 2, 2. The last finds nothing and still has
    // to show an empty results list.
    const SCase cases[] = {
        {"Sunrise", true, 1, {L"Sunrise.png"}},
        {"Welcome", true, 1, {L"Welcome.txt"}},
        {"Sunrise", false, 2, {L"Sunrise.png"}},
        {"nothingcalledthis", true, 2, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Set before the search, because it decides whether that search takes over an open list.
        search->SetReuseResultView(c.reuse);
        quickSearch(c.text);
        const auto lists = resultLists();
        ASSERT_EQ(lists.size(), c.lists);
        RKUIMFC::CAppViewPtr active;
        ASSERT_TRUE(manager->GetActiveView(active));
        const auto shown = VQQueryInterface<QBUI::CAppViewISSearchResLImpl>(active, QBUI::CAppViewISSearchResLImpl::GetIID());
        ASSERT_NE(shown, nullptr) << "the results list is not the active view";
        EXPECT_EQ(namesIn(shown), c.found);
        // The title counts the hits: "Found items: 1" for the first three rows and "Found items:
        // 0" for the last.
        EXPECT_EQ(shown->GetViewBar()->GetTitle().toStdWString(), L"Found items: " + std::to_wstring(c.found.size()));
    }
    // The last case left an empty list, so one more search puts a hit into it for the screenshot.
    search->SetReuseResultView(true);
    quickSearch("Sunrise");
    qbtest::SaveScreenshot(frame, "program_search_results");
}

// The results come from anywhere in the catalogue: the list's own columns say where each is,
// its folder written with "/" as paths are here.
TEST_F(ItemListViewsTest, TheResultsListShowsTheFolderOfEachItem)
{
    QBUI::CMainFrame* frame = StartOnDemoCatalog();
    ASSERT_NE(frame, nullptr);
    const auto manager = app->GetUIEngine()->GetViewManager();
    const auto search = FindAppModel<CVQAppModelCatSearchImpl>();
    ASSERT_NE(search, nullptr);
    search->SetSearchType(0);
    search->SetTermProperties(L"SDAAls");
    frame->GetFrameCommandBars().GetQuickSearchEdit()->setText(QStringLiteral("Sunrise"));
    frame->OnCmdMsg(QBUI::CCmdCtrlSearch::kCmdQuickSearch, CN_COMMAND, nullptr, nullptr);
    RKUIMFC::CAppViewPtr active;
    ASSERT_TRUE(manager->GetActiveView(active));
    const auto results = VQQueryInterface<QBUI::CAppViewISSearchResLImpl>(active, QBUI::CAppViewISSearchResLImpl::GetIID());
    ASSERT_NE(results, nullptr);
    // The mode is switched and events are pumped before the columns are read, so the tree view and
    // its header are those of the details display.
    results->SetViewMode(234); // details
    qbtest::PumpEvents(20);
    auto* details = QBUI::CWidgetHostWnd::WidgetOf(results->GetWnd())->findChild<QTreeView*>();
    ASSERT_NE(details, nullptr);
    // Exactly one hit, so row 0 below is the picture.
    ASSERT_EQ(details->model()->rowCount(), 1);
    QStringList shown;
    int location = -1;
    // Walks the header by position on screen and maps each position to its model column, since
    // columns can be moved. Hidden columns are left out, so the titles are gathered in the order a
    // user sees them.
    for (int section = 0; section < details->header()->count(); ++section) {
        const int logical = details->header()->logicalIndex(section);
        if (details->header()->isSectionHidden(logical))
            continue;
        const QString title = details->model()->headerData(logical, Qt::Horizontal).toString();
        shown << title;
        // The model column is kept, not the screen position, because index() below needs the
        // former.
        if (title == QLatin1String("Catalog folder"))
            location = logical;
    }
    // Compares the whole list, so an extra, missing or reordered column fails as well.
    EXPECT_EQ(shown, (QStringList{"Name", "Catalog folder", "Type", "Size", "Categories", "Description", "Source disc"}));
    ASSERT_GE(location, 0);
    SISKey focused;
    SISKeyArray keys;
    results->SelectAll();
    ASSERT_TRUE(results->GetSelection(focused, keys));
    ASSERT_EQ(keys.size(), 1u);
    CVQISPtr found;
    ASSERT_EQ(LoadISByRef(keys[0], found), S_OK);
    const std::wstring folder = details->model()->index(0, location).data().toString().toStdWString();
    // "/<disc>/.../" down to the folder that holds the picture.
    std::wstring expected = L"/";
    // Climbs from the item's folder and inserts each name just after the leading slash, so the
    // outermost name ends up first. For a picture in "Pictures" on the disc "Demo" the text grows
    // from "/" to "/Pictures/" to "/Demo/Pictures/". The climb stops at the item whose parent id
    // is 0, so the root's own name is not part of the path.
    for (CVQISPtr up = GetISParent(found); up && up->GetParentID() != 0; up = GetISParent(up))
        expected.insert(1, GetISDisplayName(up) + L"/");
    EXPECT_EQ(folder, expected);
    // Guards against a path with no names: "/" alone has length 1, and even a one-letter folder
    // gives 3, as in "/D/".
    EXPECT_GT(expected.size(), 2u);
    EXPECT_EQ(folder.find(L'\\'), std::wstring::npos);
    qbtest::SaveScreenshot(frame, "program_search_results_details");
}

// 2101 brings up the bookmark-folder list on a folder and activates it; 219 and 220 then
// act on that folder while the list has a focused item, and on none in another view.
TEST_F(ItemListViewsTest, TheBookmarkSeamsShowAFolderAndNameTheActiveOne)
{
    QBUI::CMainFrame* frame = StartOnDemoCatalog();
    ASSERT_NE(frame, nullptr);
    const auto manager = app->GetUIEngine()->GetViewManager();
    const auto catalog = FindAppModel<CVQAppModelCatalogImpl>()->GetCatalog();
    CVQCatModulePtr module;
    ASSERT_TRUE(catalog->GetModule(GUID_CM_ISBkmFolders, &module));
    const auto bookmarks = VQQueryInterface<VQBkmFolders::CCatModuleI>(module, IID_VQBkmFoldersCatModuleI);
    ASSERT_NE(bookmarks, nullptr);
    CVQISPtr folder;
    ASSERT_EQ(bookmarks->GetRootFolder(folder), S_OK);
    CVQISPtr root;
    ASSERT_EQ(catalog->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
    const CVQISColExPtr discs = GetISChildrenCol(root);
    ASSERT_FALSE(discs->IsEmpty());

    const QBUI::SItemViewSeams& seams = frame->GetItemController().GetViewSeams();
    ASSERT_TRUE(seams.showListFolder && seams.activeBkmFolder);
    ULONGLONG shown = 0;
    EXPECT_FALSE(seams.activeBkmFolder(shown)) << "the catalogue list is active";

    struct SCase {
        const char* what;
        std::vector<ULONGLONG> members;
        bool named;
    };
    // Both rows use the same folder, so their order matters: it is shown empty first, then again
    // after gaining the first disc as a member. Once that member is in, the empty case could not
    // be repeated.
    const SCase cases[] = {
        {"an empty folder has no focused item", {}, false},
        {"a folder with a member", {discs->GetAt(0)->GetID()}, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(bookmarks->AddItems(folder->GetID(), c.members), S_OK);
        // The second time, the folder is already on show, and the list still has to pick up the
        // member added just before.
        seams.showListFolder(folder->GetID());
        RKUIMFC::CAppViewPtr active;
        ASSERT_TRUE(manager->GetActiveView(active));
        const auto list = QBUI::QueryAppViewISBkmFolderI(active);
        ASSERT_NE(list, nullptr) << "the bookmark-folder list is not the active view";
        EXPECT_EQ(list->GetFolderID(), folder->GetID());
        // Cleared in each round, so that the check for 0 shows that a refused call leaves no
        // folder id behind.
        shown = 0;
        EXPECT_EQ(seams.activeBkmFolder(shown), c.named);
        EXPECT_EQ(shown, c.named ? folder->GetID() : 0u);
    }
    // The folder was shown twice, yet only one list of this kind may exist.
    std::size_t lists = 0;
    for (std::size_t i = 0; i < manager->GetViewCount(); ++i)
        lists += manager->GetViewKindAt(i) == QBUI::kAppViewISBkmFolder ? 1 : 0;
    EXPECT_EQ(lists, 1u) << "the second folder shown reuses the list";
    qbtest::SaveScreenshot(frame, "program_bookmark_folder");
    // Saved, so that closing asks nothing.
    EXPECT_EQ(catalog->Save(), S_OK);
}


// The bar above the folder list offers the main window's view-mode button with its five
// modes; in the report it adds the report's preview-rows and group-by-box commands, which
// act on the report.
TEST_F(ItemListViewsTest, TheListBarOffersTheViewModesAndTheReportsCommands)
{
    QBUI::CMainFrame* frame = StartOnDemoCopy(ProgramEnv(), QSize(1024, 700));
    ASSERT_NE(frame, nullptr);
    const auto manager = app->GetUIEngine()->GetViewManager();
    const auto list = QBUI::QueryAppViewCatListImpl(QBUI::FindAppViewByKind(*manager, QBUI::kAppViewCatList));
    ASSERT_NE(list, nullptr);
    QBUI::CISListViewBarCtrl* bar = nullptr;
    // Searches all widgets below the list's window, with dynamic_cast picking out the bar by its
    // C++ type.
    for (QWidget* child : QBUI::CWidgetHostWnd::WidgetOf(list->GetWnd())->findChildren<QWidget*>()) {
        if (auto* found = dynamic_cast<QBUI::CISListViewBarCtrl*>(child))
            bar = found;
    }
    ASSERT_NE(bar, nullptr);
    // Looks the button up anew on each call. Switching the view mode changes what the toolbar
    // holds, so a pointer kept from before the switch might no longer be good.
    const auto button = [bar] {
        for (auto* tool : bar->GetToolBar()->findChildren<QToolButton*>()) {
            if (QBUI::WidgetId(tool) == static_cast<int>(QBUI::CISListViewBarCtrl::kViewModeButton))
                return tool;
        }
        // The cast gives both returns the same type, which the lambda's deduced return type
        // requires.
        return static_cast<QToolButton*>(nullptr);
    };
    ASSERT_NE(button(), nullptr) << "the view-mode button";
    ASSERT_NE(button()->menu(), nullptr);
    ASSERT_EQ(button()->menu()->actions().size(), 5);
    EXPECT_FALSE(button()->text().isEmpty());
    EXPECT_GT(bar->GetToolBar()->width(), 20) << "the bar's toolbar holds its button";

    // The report is the last of the five modes. Its command id is asserted before the trigger, so
    // a reordered menu fails here and not in some later check.
    QAction* report = button()->menu()->actions().back();
    ASSERT_EQ(report->data().toUInt(), 236u);
    report->trigger();
    EXPECT_EQ(list->GetViewMode(), 236u);
    QAction* groupBy = nullptr;
    std::vector<UINT> commands;
    // The toolbar is read after the switch to the report. Actions without data or text are left
    // out of the list of commands; for them toUInt gives 0, so they cannot be taken for 918
    // either.
    for (QAction* action : bar->GetToolBar()->actions()) {
        if (action->data().isValid() && !action->text().isEmpty())
            commands.push_back(action->data().toUInt());
        if (action->data().toUInt() == 918)
            groupBy = action;
    }
    // Both the content and the order count: preview rows first, then the group-by box.
    EXPECT_EQ(commands, (std::vector<UINT>{237, 918}));
    ASSERT_NE(groupBy, nullptr);
    ASSERT_NE(button(), nullptr) << "the button stays after the switch";
    // Events are processed after the trigger, so the check mark and the box are read once the
    // report has reacted.
    groupBy->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(groupBy->isChecked());
    QWidget* box = frame->findChild<QWidget*>(QStringLiteral("groupByBox"));
    ASSERT_NE(box, nullptr);
    // isVisible also needs every parent to be shown, so this proves that the box really appears in
    // the open window.
    EXPECT_TRUE(box->isVisible());
    qbtest::SaveScreenshot(frame, "program_list_report_grouped");
}

} // namespace

