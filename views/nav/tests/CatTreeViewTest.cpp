// The catalogue tree on the small catalogue, made through the view manager beside the
// folder lists: filled and selected when bound, driving the lists on clicks, following the
// current item, opening nodes hovered during a drag and answering the drop support.

#include "views/nav/views/CAppViewCatTreeImpl.h"
#include "views/nav/views/NavViewFactories.h"

#include "views/list/bar/CISUICallbackImpl.h"
#include "views/list/dnd/CDragFeatureISMoveImpl.h"
#include "views/list/dnd/CDragFeatureSupportISViewImpl.h"
#include "views/list/helpers/VQListViewHelpers.h"
#include "views/list/lists/CAppViewCatListImpl.h"
#include "views/list/lists/CAppViewFactoryCatListImpl.h"
#include "views/list/tests/ListTestCatalog.h"
#include "views/list/tests/TestUIOperations.h"
#include "views/nav/trees/CGenUITreeISImpl.h"

#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/shell/viewcmds/VQAppViewHelpers.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "catalog/bookmarks/CCatModuleI.h"
#include "catalog/catalog/CVQCatalog.h"
#include "model/helpers/ISAttrHelpers.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/ui/WidgetShots.h"
#include "testsupport/uifw/CTestCommandBars.h"
#include "testsupport/uifw/CTestViewContainer.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/widgets/dnd/CDragDropHookQtImpl.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QContextMenuEvent>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <QWidget>

using namespace QBUI;

namespace {

// The icon number that folders carry.
constexpr WORD kFolderIconNumber = 102;

// The hover timer, fired by the test.
class CCatTreeTestTimer : public RKUIMFC::CDragHoverTimerI {
public:
    // The tree owns the timer through a unique_ptr, so the constructor hands its address out to
    // let the test fire it. The pointer is valid only as long as that owner keeps the timer.
    explicit CCatTreeTestTimer(CCatTreeTestTimer** self) { *self = this; }
    void Start(unsigned ms, std::function<void()> onTimeout) override
    {
        lastMs = ms;
        pending = std::move(onTimeout);
    }
    void Stop() override { pending = nullptr; }
    bool IsRunning() const override { return static_cast<bool>(pending); }
    void Fire()
    {
        // The callback is moved out and the member cleared before the call. IsRunning is then
        // false inside the callback, and a Start made from it is not wiped out afterwards.
        auto run = std::move(pending);
        pending = nullptr;
        if (run)
            run();
    }

    std::function<void()> pending;
    unsigned lastMs = 0;
};

// The drop support as the drag-and-drop controller sees it: records where drags would
// start.
class CCatTreeTestDropSupport : public RKUIMFC::CDragFeatureSupportI {
public:
    bool CanStartDrag(SPoint point, UINT) override
    {
        // The point is recorded and the drag refused, so a test can see that the support was asked
        // without a drag beginning.
        starts.push_back(point);
        return false;
    }
    void StartDrag(UINT, SPoint) override {}
    bool CanDrop(RKUIMFC::CDragTask&, SPoint, UINT) override { return false; }
    void Drop(const RKUIMFC::CDragFeaturePtr&, SPoint, UINT) override {}
    void OnDragEnter() override {}
    void OnDragLeave() override {}
    void OnKeyDown(UINT) override {}
    CHostWndI* GetWindow() override { return nullptr; }
    void PrepareDrag(UINT, SPoint) override {}
    void CreateDragFeature(RKUIMFC::CDragFeaturePtr&, UINT, SPoint) override {}

    std::vector<SPoint> starts;
};

// Sets up a view manager with factories for the folder list and the tree, opens the small
// catalogue, and makes the tree through the manager inside a real window. The factories fill the
// views' environments with test doubles: a hand-fired timer, recorded menus and a drop support
// that refuses drags. Derived fixtures change the surroundings before they call this SetUp,
// because the tree is bound and shown by the time it returns.
class CatTreeViewTest : public ListTestCatalog {
protected:
    void SetUp() override
    {
        ListTestCatalog::SetUp();
        manager->AddContainer(tabs);
        // The environment is built when a view is made, not at registration, so it takes the
        // members' values of that moment.
        manager->RegisterFactory(kAppViewCatList, std::make_shared<CAppViewFactoryCatListImpl>([this] {
            SCatListViewEnv env;
            env.viewManager = manager;
            env.operations = ui.operations;
            return env;
        }));
        manager->RegisterFactory(kAppViewCatTree, std::make_shared<CAppViewFactoryCatTreeImpl>([this] {
            SCatTreeViewEnv env;
            env.viewManager = manager;
            env.settings = models.settings;
            env.hoverTimer = [this] { return std::make_unique<CCatTreeTestTimer>(&timer); };
            // Keeps the view it was called with, for the test that checks it. With a controller
            // set, the item views' own support is returned; otherwise the recording one.
            env.dropSupport = [this](std::weak_ptr<CAppViewCatTreeImpl> view) -> std::shared_ptr<RKUIMFC::CDragFeatureSupportI> {
                dropView = view;
                if (controller)
                    return MakeItemDragSupport(view);
                return drops;
            };
            env.beep = [] {};
            env.commandBars = &bars;
            env.itemMenu = {[this] { return &bars; }, [this] { return &frame; }};
            return env;
        }));
        // The catalogue has to be open before its root is fetched and before the tree is made over
        // it.
        OpenSmall();
        root = Catalog()->GetISModule();
        ASSERT_EQ(root->GetRootIS(CVQCatalog::kRootKindDiscs, rootItem), S_OK);
        // Folders carry the folder icon number, as a scan or a new virtual folder gives them.
        const auto folder = [this](const CVQISPtr& parent, const std::wstring& name) {
            CVQISPtr made = MakeFolder(parent, name);
            SetISWordAttr(made, L"SDAIcon", kFolderIconNumber);
            return made;
        };
        // The tests rely on this chain: Archive holds 2020, which holds January. Archive lies
        // beside Media under the disc root and sorts before it.
        archive = folder(rootItem, L"Archive");
        year = folder(archive, L"2020");
        folder(year, L"January");
        frame.resize(360, 420);
        RKUIMFC::CAppViewPtr view;
        ASSERT_TRUE(CreateAppView(*manager, Catalog(), kAppViewCatTree, view));
        tree = std::dynamic_pointer_cast<CAppViewCatTreeImpl>(view);
        ASSERT_NE(tree, nullptr);
        // Gives the tree a real size, since the tests turn node rectangles into mouse positions.
        QBUI::CWidgetHostWnd::WidgetOf(tree->GetWnd())->setGeometry(0, 0, 360, 420);
        frame.show();
        // Mouse events and screenshots need a window that is on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }
    void TearDown() override
    {
        // The views are released while the manager still lists them. The test's own pointer to the
        // tree goes next, then the manager closes its views, and the base class takes the
        // catalogue down last.
        for (std::size_t i = 0; i < manager->GetViewCount(); ++i) {
            if (const CVQAppViewPtr view = QueryVQAppViewI(manager->GetViewAt(i)))
                view->Release();
        }
        tree.reset();
        manager->CloseAll();
        ListTestCatalog::TearDown();
    }

    CGenTreeCtrlMFCImpl& Ctrl() { return *tree->GetTree(); }
    QModelIndex IndexOf(ULONGLONG id)
    {
        // Goes from the item's id to the tree key, from the key to the node and from the node to
        // its index. An item without a node gives an invalid index, which the tests use to show
        // that files are left out.
        return Ctrl().IndexOfNode(Ctrl().FindNode(CGenUITreeISImpl::MakeTreeItemKey(id)));
    }
    QModelIndex IndexOf(const SISKey& key) { return IndexOf(static_cast<ULONGLONG>(key.id)); }
    QPoint LabelPoint(const QModelIndex& index)
    {
        // Scrolls first, so that the rectangle lies inside the viewport. A later call for another
        // node may scroll again and make an earlier point stale.
        Ctrl().scrollTo(index);
        return Ctrl().visualRect(index).center();
    }
    SPoint ScreenPoint(const QModelIndex& index)
    {
        const QPoint p = Ctrl().viewport()->mapToGlobal(LabelPoint(index));
        return SPoint{p.x(), p.y()};
    }
    void Click(const QModelIndex& index, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A failed assertion leaves this helper but not the calling test.
        ASSERT_TRUE(index.isValid());
        QTest::mouseClick(Ctrl().viewport(), Qt::LeftButton, modifiers, LabelPoint(index));
    }
    int Lists()
    {
        int count = 0;
        for (std::size_t i = 0; i < manager->GetViewCount(); ++i)
            count += manager->GetViewKindAt(i) == kAppViewCatList ? 1 : 0;
        return count;
    }
    ULONGLONG ShownByFrontList()
    {
        CVQISPtr folder;
        const auto list = QueryAppViewCatListImpl(FindAppViewByKind(*manager, kAppViewCatList));
        // 0 stands for no list, or a list without a folder.
        return list && list->GetFolder(folder) ? folder->GetID() : 0;
    }
    bool IsActive() { return IsCurrentAppView(*manager, tree); }

    STestUIOperations ui;
    QWidget frame;
    // Needs the frame, just as the manager below needs the bars and the tabs need this host, so
    // the order of these members matters.
    QBUI::CWidgetHostWnd frameHost{&frame, false};
    CTestCommandBars bars;
    std::shared_ptr<RKUIMFC::CAppViewManager> manager = std::make_shared<RKUIMFC::CAppViewManager>(&bars);
    std::shared_ptr<CTestViewContainer> tabs =
        std::make_shared<CTestViewContainer>(1, std::set<int>{RKUIMFC::kViewStateTabbed}, &frameHost);
    // The item views' own drop support over the controller, when a test sets one before SetUp.
    std::shared_ptr<RKUIMFC::CDragFeatureSupportI> MakeItemDragSupport(const std::weak_ptr<CAppViewCatTreeImpl>& view)
    {
        // The view has to be alive here, because its window is fetched through the locked pointer.
        const auto locked = view.lock();
        return std::make_shared<CDragFeatureSupportISViewImpl>(
            SISDragEnv{controller, {}}, std::weak_ptr<RKUIMFC::CAppViewI>(std::shared_ptr<RKUIMFC::CAppViewI>(locked)),
            locked->GetWnd());
    }

    // Empty unless a derived fixture sets it before SetUp; the drop support is chosen by it.
    RKUIMFC::CDragDropControllerPtr controller;
    CCatTreeTestTimer* timer = nullptr;
    std::shared_ptr<CCatTreeTestDropSupport> drops = std::make_shared<CCatTreeTestDropSupport>();
    std::weak_ptr<CAppViewCatTreeImpl> dropView;
    CVQCatModuleISPtr root;
    CVQISPtr rootItem, archive, year;
    std::shared_ptr<CAppViewCatTreeImpl> tree;
};

TEST_F(CatTreeViewTest, BoundItShowsBothRootsWithTheCataloguesRootExpandedAndSelected)
{
    ASSERT_TRUE(tree->IsLoaded());
    // What the panes show of it: its title and icon, from the program's resources.
    EXPECT_EQ(tree->GetTitle(), L"Catalog Tree");
    EXPECT_NE(tree->GetIconImage(), nullptr);
    QAbstractItemModel& model = *Ctrl().model();
    ASSERT_EQ(model.rowCount(), 2);
    CVQISPtr bookmarkRoot;
    ASSERT_EQ(root->GetRootIS(VQBkmFolders::kRootKindBookmarks, bookmarkRoot), S_OK);
    EXPECT_EQ(model.index(0, 0), IndexOf(rootItem->GetID()));
    // The roots keep a fixed order: discs first, bookmarks second. The tests that take rows by
    // number depend on it.
    EXPECT_EQ(model.index(1, 0), IndexOf(bookmarkRoot->GetID()));
    EXPECT_TRUE(Ctrl().isExpanded(model.index(0, 0)));
    EXPECT_FALSE(Ctrl().isExpanded(model.index(1, 0)));
    EXPECT_EQ(Ctrl().currentIndex(), model.index(0, 0));
    // Only containers: the root's folders, sorted; the files of "Media" have no nodes.
    const QModelIndex top = model.index(0, 0);
    std::vector<QString> names;
    for (int row = 0; row < model.rowCount(top); ++row)
        names.push_back(model.index(row, 0, top).data().toString());
    EXPECT_EQ(names, (std::vector<QString>{"Archive", "Media"}));
    // The song is a file inside Media. It has no node even though its folder is shown.
    EXPECT_FALSE(IndexOf(ids.song).isValid());
    // Nothing opened a list: the tree was not the active view.
    EXPECT_EQ(Lists(), 0);
    qbtest::SaveScreenshot(&frame, "cattree_both_roots");
}

// Under a theme with an open folder, a folder's node shows it while expanded: the node's
// icon has a picture of its own for the open state.
class CatTreeIconsTest : public CatTreeViewTest {
protected:
    // The theme is written and made current before the base SetUp, so the tree finds it when it
    // asks for its icons.
    void SetUp() override
    {
        themes.Write("QbFolders/index.theme",
                     "[Icon Theme]\nName=QbFolders\nDirectories=16x16/places\n\n[16x16/places]\nSize=16\nType=Fixed\n");
        const std::pair<const char*, Qt::GlobalColor> pictures[] = {{"folder", Qt::darkBlue}, {"folder-open", Qt::darkYellow}};
        // The two pictures are plain areas of different colours, so a single pixel, or a count of
        // pixels, tells which one was drawn.
        for (const auto& [name, colour] : pictures) {
            QImage image(16, 16, QImage::Format_ARGB32);
            image.fill(colour);
            const auto file = themes.Path() / "QbFolders" / "16x16" / "places" / (std::string(name) + ".png");
            std::filesystem::create_directories(file.parent_path());
            ASSERT_TRUE(image.save(QString::fromStdString(file.string())));
        }
        // Theme name and search paths belong to the whole process, so they are kept here and put
        // back in TearDown for the tests that follow.
        paths = QIcon::themeSearchPaths();
        themeName = QIcon::themeName();
        QIcon::setThemeSearchPaths({QString::fromStdString(themes.Path().string())});
        QIcon::setThemeName(QStringLiteral("QbFolders"));
        CatTreeViewTest::SetUp();
    }
    void TearDown() override
    {
        // The tree goes first, while its theme is still current; the old theme is restored after
        // it.
        CatTreeViewTest::TearDown();
        QIcon::setThemeName(themeName);
        QIcon::setThemeSearchPaths(paths);
    }
    static QColor Centre(const QIcon& icon, QIcon::State state)
    {
        // The middle of a 16 x 16 picture, away from any edge.
        return icon.pixmap(16, 16, QIcon::Normal, state).toImage().pixelColor(8, 8);
    }

    ScopedTempDir themes;
    QStringList paths;
    QString themeName;
};

TEST_F(CatTreeIconsTest, AnExpandedFolderShowsTheOpenFolder)
{
    const QModelIndex folder = IndexOf(archive->GetID());
    ASSERT_TRUE(folder.isValid());
    // The closed and the open picture sit in one icon, under the Off and On states. A tree view
    // paints the On state for an expanded node.
    const QIcon icon = folder.data(Qt::DecorationRole).value<QIcon>();
    EXPECT_EQ(Centre(icon, QIcon::Off), QColor(Qt::darkBlue));
    EXPECT_EQ(Centre(icon, QIcon::On), QColor(Qt::darkYellow));

    // What the tree draws on the node's row, collapsed and expanded.
    const auto drawn = [&](const QColor& colour) {
        Ctrl().scrollTo(folder);
        // Lets the pending layout and paint events of the expanding or collapsing run before the
        // picture is taken.
        qbtest::PumpEvents(5);
        const QImage shot = Ctrl().viewport()->grab().toImage();
        // Clipped to the picture, so that pixelColor is not asked for a point outside it.
        const QRect row = Ctrl().visualRect(folder).intersected(shot.rect());
        int count = 0;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = row.left(); x <= row.right(); ++x)
                count += shot.pixelColor(x, y) == colour ? 1 : 0;
        return count;
    };
    Ctrl().collapse(folder);
    // The folder picture has 16 x 16 = 256 pixels, so a limit of 100 tolerates some loss at the
    // edges. The 0 for the other colour shows that the two pictures are not mixed.
    EXPECT_GT(drawn(QColor(Qt::darkBlue)), 100);
    EXPECT_EQ(drawn(QColor(Qt::darkYellow)), 0);
    Ctrl().expand(folder);
    EXPECT_GT(drawn(QColor(Qt::darkYellow)), 100) << "the expanded folder is drawn closed";
    EXPECT_EQ(drawn(QColor(Qt::darkBlue)), 0);
    qbtest::SaveScreenshot(&frame, "cattree_open_folder");
}

TEST_F(CatTreeViewTest, ClickingAFolderShowsItInAListAndCtrlClickOpensANewOne)
{
    // The cases build on one another: the list counts 1, 1, 2, 2 are running totals, so a case
    // can't be moved or run alone.
    struct SCase {
        const char* label;
        ULONGLONG folder;
        Qt::KeyboardModifiers modifiers;
        bool byKey;
        int lists;
    } const cases[] = {
        {"the first click makes a list", static_cast<ULONGLONG>(ids.media.id), Qt::NoModifier, false, 1},
        {"a click reuses it", archive->GetID(), Qt::NoModifier, false, 1},
        {"Ctrl+click makes another", static_cast<ULONGLONG>(ids.media.id), Qt::ControlModifier, false, 2},
        {"Ctrl with a key reuses the front list", 0, Qt::ControlModifier, true, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.label);
        ULONGLONG selected = c.folder;
        if (c.byKey) {
            // The folder is not known beforehand for the key, so it is read back from the tree's
            // selection. The key goes up from Media, which the case before selected.
            QTest::keyClick(&Ctrl(), Qt::Key_Up, c.modifiers);
            CGenUITreePtr model;
            SGenTreeKey key;
            ASSERT_TRUE(Ctrl().GetSelection(model, key));
            // The order part of the key holds the item's id, the same number that IndexOf builds
            // keys from.
            selected = key.Order();
            ASSERT_NE(selected, static_cast<ULONGLONG>(ids.media.id)) << "the key moved the selection";
        } else {
            Click(IndexOf(c.folder), c.modifiers);
        }
        // Opening or filling a list must not take the activation from the tree. The current item,
        // the front list's folder and the published selection then all have to name the one node.
        EXPECT_TRUE(IsActive());
        EXPECT_EQ(Lists(), c.lists);
        EXPECT_EQ(models.view->GetCurrentISRef().id, static_cast<LONGLONG>(selected));
        EXPECT_EQ(ShownByFrontList(), selected);
        SISKeyArray published;
        ASSERT_TRUE(models.view->GetSelection(nullptr, &published));
        EXPECT_EQ(published, SISKeyArray{SISKey(static_cast<LONGLONG>(selected), 0)});
    }
    // The front list shows the children of "Media" after a click on it.
    Click(IndexOf(ids.media));
    const auto list = QueryAppViewCatListImpl(FindAppViewByKind(*manager, kAppViewCatList));
    ASSERT_NE(list, nullptr);
    // The list has a row for everything in Media, files included, while the tree shows only its
    // folder.
    EXPECT_EQ(list->GetRowCount(), ids.MediaRows().size());
}

TEST_F(CatTreeViewTest, ExpandTreeOnClickExpandsOnClicksNotOnKeys)
{
    struct SCase {
        const char* label;
        bool setting;
        bool byKey;
        bool expanded;
    } const cases[] = {
        {"set, clicked", true, false, true},
        {"set, arrow key", true, true, false},
        {"not set, clicked", false, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Changed after the tree was made, so this works only because the tree reads the shared
        // settings at the time of the click.
        models.settings->m_bExpandTreeOnClick = c.setting;
        const QModelIndex node = IndexOf(archive->GetID());
        // Each case starts from a closed node, as an earlier one may have opened it. It also keeps
        // Archive directly above Media; with Archive open, the arrow key would land on a child of
        // it.
        Ctrl().collapse(node);
        if (c.byKey) {
            Click(IndexOf(ids.media));
            // The setting is on in this case, so the click on Media has to open it. That shows the
            // setting works before the arrow key is tested against it.
            ASSERT_TRUE(Ctrl().isExpanded(IndexOf(ids.media)));
            Ctrl().collapse(IndexOf(ids.media));
            // "Archive" sorts before "Media": one up.
            QTest::keyClick(&Ctrl(), Qt::Key_Up);
        } else {
            Click(node);
        }
        // Checked first, so that a closed node really means "selected but not expanded" and not
        // that another node was reached.
        ASSERT_EQ(Ctrl().currentIndex(), IndexOf(archive->GetID()));
        EXPECT_EQ(Ctrl().isExpanded(IndexOf(archive->GetID())), c.expanded);
    }
}

TEST_F(CatTreeViewTest, FollowsTheCurrentItemOpeningNothingWhileAnotherViewIsActive)
{
    Click(IndexOf(ids.media));
    ASSERT_EQ(Lists(), 1);
    // With the list active, the tree has to follow the current item passively: the number of lists
    // stays at 1 below.
    manager->SetActiveView(FindAppViewByKind(*manager, kAppViewCatList));
    ASSERT_FALSE(IsActive());
    const SISKey shownBefore(static_cast<LONGLONG>(ShownByFrontList()), 0);

    // A folder deep down gets its node, its ancestors open.
    models.view->SetCurrentIS(Load(SISKey(static_cast<LONGLONG>(year->GetID()), 0)), 0, 0);
    // 2020 lies under the closed Archive, so selecting it requires its parent to be opened.
    EXPECT_EQ(Ctrl().currentIndex(), IndexOf(year->GetID()));
    EXPECT_TRUE(Ctrl().isExpanded(IndexOf(archive->GetID())));
    EXPECT_EQ(Lists(), 1);

    // A file has no node: its folder opens and nothing stays selected.
    Ctrl().collapse(IndexOf(ids.media));
    models.view->SetCurrentIS(Load(ids.song), 0, 0);
    EXPECT_TRUE(Ctrl().isExpanded(IndexOf(ids.media)));
    // The earlier selection of 2020 is removed rather than kept, so the tree does not point at a
    // folder the file isn't in.
    EXPECT_FALSE(Ctrl().currentIndex().isValid());

    // The tree's own message is not followed.
    models.view->SetCurrentIS(Load(ids.albums), 0, tree->ObserverHint());
    // The folder has a node and would be selected if the change came from elsewhere. The tree's
    // own hint marks the change as its own, so the empty selection stays.
    EXPECT_FALSE(Ctrl().currentIndex().isValid());
    (void)shownBefore;
}

TEST_F(CatTreeViewTest, DeletedAndChangedItemsReachTheNodes)
{
    // Opened first, so that the folder's node is there to be removed.
    Ctrl().expand(IndexOf(ids.media));
    ASSERT_TRUE(IndexOf(ids.albums).isValid());
    // A deleted folder goes; an item without a node changes nothing.
    ASSERT_EQ(root->DeleteIS({static_cast<ULONGLONG>(ids.albums.id)}), S_OK);
    // Deleting in the catalogue and telling the views are separate steps here. The message names a
    // folder with a node and a file without one, to show that the second does no harm.
    CVQMVCMsgISDeletedImpl deleted(SISKeyArray{ids.albums, ids.song});
    models.view->Notify(0, &deleted);
    EXPECT_FALSE(IndexOf(ids.albums).isValid());
    // The deleted folder was the one container in Media; its files don't count as rows of the
    // tree.
    EXPECT_EQ(Ctrl().model()->rowCount(IndexOf(ids.media)), 0);

    // A folder moved from "Archive" into "Media": both parents' children change.
    ASSERT_EQ(root->MoveIS(year, Load(ids.media)), S_OK);
    // The records name the two parents and not the moved folder, so the tree has to reload the
    // children of both to find the change.
    CVQMVCMsgISChangedImpl changed(SISChangeRecords{
        SISChangeRecord{SISKey(static_cast<LONGLONG>(archive->GetID()), 0), 2, 0}, SISChangeRecord{ids.media, 2, 0}});
    models.view->Notify(0, &changed);
    // The index is looked up again after the message, as the node now hangs under another parent.
    const QModelIndex moved = IndexOf(year->GetID());
    ASSERT_TRUE(moved.isValid());
    EXPECT_EQ(moved.parent(), IndexOf(ids.media));
    EXPECT_EQ(Ctrl().model()->rowCount(IndexOf(archive->GetID())), 0);
}

TEST_F(CatTreeViewTest, AHoveredNodeOpensAfterASecondButNeverTheFirstOneReached)
{
    ASSERT_NE(timer, nullptr);
    // 2020 has to be visible before its screen position can be taken.
    Ctrl().expand(IndexOf(archive->GetID()));
    const QModelIndex media = IndexOf(ids.media);
    const QModelIndex yearNode = IndexOf(year->GetID());
    // Both points are taken once. When 2020 opens later, its child January slides in above Media,
    // so from then on this point just has to hit some node other than 2020.
    const SPoint onMedia = ScreenPoint(media);
    const SPoint onYear = ScreenPoint(yearNode);
    // Three pixels above the viewport's lower edge, under the last node.
    const QPoint below = Ctrl().viewport()->mapToGlobal(QPoint(5, Ctrl().viewport()->height() - 3));
    const SPoint nowhere{below.x(), below.y()};

    tree->ViewDragEnter();
    tree->ViewDragOver(onMedia, 0);
    EXPECT_FALSE(timer->IsRunning()) << "the first node reached";
    tree->ViewDragOver(onMedia, 0);
    EXPECT_FALSE(timer->IsRunning()) << "staying on it";
    // Reaching a second node directly from the first starts the wait; resting on the first did
    // not, however often the drag moved there.
    tree->ViewDragOver(onYear, 0);
    ASSERT_TRUE(timer->IsRunning()) << "coming from another node";
    EXPECT_EQ(timer->lastMs, 1000u);
    EXPECT_FALSE(Ctrl().isExpanded(yearNode));
    // The node opens when the timer runs out and not when it starts, as the check just above
    // shows.
    timer->Fire();
    EXPECT_TRUE(Ctrl().isExpanded(yearNode));

    // Off every node and back: the node reached first waits again.
    tree->ViewDragOver(nowhere, 0);
    tree->ViewDragOver(onMedia, 0);
    // Leaving the nodes forgets the last one, so the next node reached counts as the first again.
    EXPECT_FALSE(timer->IsRunning());
    tree->ViewDragOver(onYear, 0);
    EXPECT_TRUE(timer->IsRunning());
    // Leaving the view stops a running wait; otherwise a node would open after the drag has gone
    // elsewhere.
    tree->ViewDragLeave();
    EXPECT_FALSE(timer->IsRunning());
    tree->ViewDragEnter();
    tree->ViewDragOver(onMedia, 0);
    EXPECT_FALSE(timer->IsRunning()) << "the first node after entering";
}

TEST_F(CatTreeViewTest, TheDropSupportFindsTheNodeUnderThePointAndItsHighlight)
{
    // The weak pointer was stored by the factory's dropSupport function while the tree was being
    // made.
    ASSERT_EQ(dropView.lock(), tree) << "the support is made over the tree";
    const QModelIndex media = IndexOf(ids.media);
    const QRect rect = Ctrl().visualRect(media);
    // Converts a viewport point as it stands, without the scrolling that ScreenPoint does, so
    // points beside a label or under the nodes can be used.
    const auto toScreen = [this](QPoint p) {
        const QPoint g = Ctrl().viewport()->mapToGlobal(p);
        return SPoint{g.x(), g.y()};
    };
    // The hit area is the icon and the label. The node's rectangle begins after the indentation,
    // so 6 pixels to its left lies the expand button, which does not count.
    struct SCase {
        const char* label;
        SPoint point;
        bool found;
    } const cases[] = {
        {"on the label", toScreen(rect.center()), true},
        {"on the icon", toScreen(QPoint(rect.left() + 2, rect.center().y())), true},
        {"on the expand button", toScreen(QPoint(rect.left() - 6, rect.center().y())), false},
        {"below every node", toScreen(QPoint(5, Ctrl().viewport()->height() - 3)), false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.label);
        CVQISPtr item;
        EXPECT_EQ(tree->GetItemAtPoint(c.point, item), c.found);
        // The item is examined only after a hit; on a miss it need not be set.
        if (c.found) {
            EXPECT_EQ(item->GetID(), static_cast<ULONGLONG>(ids.media.id));
        }
    }

    tree->HighlightDropTarget(Load(ids.media), true);
    // The highlight is a background colour in the model's data, and it has to vanish again when
    // switched off, not turn into another colour.
    EXPECT_TRUE(media.data(Qt::BackgroundRole).isValid());
    tree->HighlightDropTarget(Load(ids.media), false);
    EXPECT_FALSE(media.data(Qt::BackgroundRole).isValid());

    // A drag from a node asks the support at the press.
    const QPoint from = rect.center();
    QTest::mousePress(Ctrl().viewport(), Qt::LeftButton, Qt::NoModifier, from);
    // 30 pixels each way is well beyond the usual start distance of a drag. The recording support
    // refuses it, so the release ends a plain mouse press.
    QTest::mouseMove(Ctrl().viewport(), from + QPoint(30, 30));
    QTest::mouseRelease(Ctrl().viewport(), Qt::LeftButton, Qt::NoModifier, from + QPoint(30, 30));
    EXPECT_FALSE(drops->starts.empty());
}

TEST_F(CatTreeViewTest, TheItemViewInterfaceSelectsAndRenamesNodes)
{
    EXPECT_FALSE(tree->CanSelectAll());
    // An empty list of keys selects nothing and reports failure rather than clearing the
    // selection.
    EXPECT_FALSE(tree->SelectItems({}));
    EXPECT_TRUE(tree->SelectItems({SISKey(static_cast<LONGLONG>(year->GetID()), 0)}));
    EXPECT_EQ(Ctrl().currentIndex(), IndexOf(year->GetID()));
    // Opens the label editor on a node other than the selected one. The selection checked below
    // still names 2020, so renaming does not move it.
    EXPECT_TRUE(tree->EditItemLabel(Load(ids.albums)));
    EXPECT_NE(Ctrl().GetEditControl(), nullptr);
    SISKey focused;
    SISKeyArray keys;
    ASSERT_TRUE(tree->GetSelection(focused, keys));
    EXPECT_EQ(focused, SISKey(static_cast<LONGLONG>(year->GetID()), 0));
    EXPECT_EQ(keys, SISKeyArray{focused});
}

// The commands of a menu and of its submenus, in order.
void AddMenuCommands(const std::vector<SMenuItem>& items, std::vector<UINT>& ids)
{
    // Walks depth first, so a submenu's commands stand where the submenu stands. Separators and
    // submenus add no id of their own, and an item without children ends the recursion.
    for (const SMenuItem& item : items) {
        if (item.kind == SMenuItem::Kind::Command)
            ids.push_back(item.id);
        AddMenuCommands(item.items, ids);
    }
}

std::vector<UINT> MenuCommands(const CMenuDesc& menu)
{
    std::vector<UINT> ids;
    AddMenuCommands(menu.Items(), ids);
    return ids;
}

TEST_F(CatTreeViewTest, ARightClickOrTheMenuKeyShowsTheItemMenuOfTheNode)
{
    // The command bars know every item command, so that the menus show them.
    CTestCommandBars listBars;
    // Both command bars get the same commands under the same names, so a difference between the
    // two menus can only come from the way they are built.
    auto& info = models.catalog->GetItemCommandsInfo();
    for (std::size_t i = 0; i < info.GetCommandCount(); ++i) {
        RKUIMFC::SAppCommandInfo command;
        if (info.GetCommand(i, command)) {
            bars.AddControl(command.commandId, L"Command " + std::to_wstring(command.commandId));
            listBars.AddControl(command.commandId, L"Command " + std::to_wstring(command.commandId));
        }
    }
    // The menu the lists show for the same folder.
    CISUICallbackImpl listMenu({[&] { return &listBars; }, [this] { return &frame; }});
    auto folder = std::make_shared<CVQISColEx>();
    folder->Add(archive);
    // The list's menu is made first and serves as the expected result, so the test need not repeat
    // the menu's contents.
    ASSERT_TRUE(listMenu.ShowRowContextMenu(folder, nullptr, nullptr, nullptr, QPoint(0, 0)));
    ASSERT_EQ(listBars.Tracked().size(), 1u);
    const std::vector<UINT> expected = MenuCommands(listBars.Tracked()[0].menu);

    const QModelIndex node = IndexOf(archive->GetID());
    const QPoint at = LabelPoint(node);
    const QPoint global = Ctrl().viewport()->mapToGlobal(at);
    // Carries both positions: the local one finds the node, and the global one is where the menu
    // has to appear.
    QContextMenuEvent byMouse(QContextMenuEvent::Mouse, at, global);
    QApplication::sendEvent(Ctrl().viewport(), &byMouse);
    ASSERT_EQ(bars.Tracked().size(), 1u);
    EXPECT_EQ(MenuCommands(bars.Tracked()[0].menu), expected);
    // Among them rename, categories, delete and properties.
    for (const UINT command : {133u, 134u, 135u, 902u})
        EXPECT_NE(std::find(expected.begin(), expected.end(), command), expected.end()) << command;
    EXPECT_EQ(bars.Tracked()[0].point.x, global.x());
    EXPECT_EQ(bars.Tracked()[0].point.y, global.y());
    EXPECT_EQ(Ctrl().currentIndex(), node) << "the node is selected";
    CVQISPtr ofMenu;
    // The menu's commands work on the published selection, so the right click has to publish the
    // node and not just mark it.
    ASSERT_TRUE(models.view->GetSelectionIS(ofMenu));
    EXPECT_EQ(ofMenu->GetID(), archive->GetID());

    // The menu key: at the selected node's label; off every node: no menu.
    QTest::keyClick(&Ctrl(), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(bars.Tracked().size(), 2u);
    EXPECT_EQ(MenuCommands(bars.Tracked()[1].menu), expected);
    // The menu key carries no mouse position, so just a lower bound is checked: not above the top
    // of the selected row.
    EXPECT_GE(bars.Tracked()[1].point.y, Ctrl().viewport()->mapToGlobal(Ctrl().visualRect(node).topLeft()).y());
    const QPoint below(5, Ctrl().viewport()->height() - 3);
    QContextMenuEvent nowhere(QContextMenuEvent::Mouse, below, Ctrl().viewport()->mapToGlobal(below));
    QApplication::sendEvent(Ctrl().viewport(), &nowhere);
    // The count stays at 2, so the click under the nodes brought up no menu for the node that is
    // still selected.
    EXPECT_EQ(bars.Tracked().size(), 2u);
}

// The tree with the item views' drop support over a real controller hooked to the window.
class CatTreeDragTest : public CatTreeViewTest {
protected:
    void SetUp() override
    {
        // Set before the base SetUp, because the tree asks for its drop support while it is made
        // there; set later, it would get the recording one.
        controller = std::make_shared<RKUIMFC::CDragDropController>();
        CatTreeViewTest::SetUp();
        frame.move(40, 40);
        // Hooked once the window has been made and shown, so that its mouse events reach the
        // controller.
        QBUI::CDragDropHookQtImpl::Hook(*controller, &frame);
    }
    void TearDown() override
    {
        // A failed assertion may leave a test in the middle of a drag. The drag is cancelled and
        // the button released, so the next test does not start with a pressed mouse.
        controller->CancelDrag();
        QTest::mouseRelease(frame.windowHandle(), Qt::LeftButton, {}, QPoint(1, 1));
        CatTreeViewTest::TearDown();
    }
    // The mouse events of the drag tests go to the window, so points are needed in the frame's
    // coordinates and not in the viewport's.
    QPoint InFrame(const QModelIndex& index) { return Ctrl().viewport()->mapTo(&frame, LabelPoint(index)); }
    std::vector<ULONGLONG> Dragged()
    {
        std::vector<ULONGLONG> dragged;
        const RKUIMFC::CDragTaskPtr task = controller->GetDragTask();
        // Without a drag, or with data of another type, the pointer is null and the result is
        // empty.
        const auto* moved = task ? dynamic_cast<const CDragFeatureISMoveImpl*>(task->GetDragData().get()) : nullptr;
        for (std::size_t i = 0; moved && i < moved->GetItems()->GetCount(); ++i)
            dragged.push_back(moved->GetItems()->GetAt(i)->GetID());
        return dragged;
    }
};

TEST_F(CatTreeDragTest, ANodeIsDraggedWithItsItemAndDroppedOnAFolderNode)
{
    Ctrl().expand(IndexOf(ids.media));
    ASSERT_TRUE(IndexOf(ids.albums).isValid());
    // Pressed on "Archive" while the root is selected: the drag carries "Archive" alone.
    ASSERT_EQ(Ctrl().currentIndex(), IndexOf(rootItem->GetID()));
    // Taken after Media was opened, as the layout must not change between this and the press.
    const QPoint from = InFrame(IndexOf(archive->GetID()));
    QTest::mousePress(frame.windowHandle(), Qt::LeftButton, {}, from);
    // Four pixels beyond the start distance: with Qt's usual 10 the mouse moves 14, enough to turn
    // the press into a drag but still within the row.
    QTest::mouseMove(frame.windowHandle(), from + QPoint(QApplication::startDragDistance() + 4, 0));
    ASSERT_TRUE(controller->GetDragTask()) << "the drag started";
    EXPECT_EQ(Dragged(), std::vector<ULONGLONG>{archive->GetID()});
    EXPECT_EQ(Ctrl().currentIndex(), IndexOf(archive->GetID()));

    const QPoint to = InFrame(IndexOf(ids.albums));
    QTest::mouseMove(frame.windowHandle(), to);
    // Checked before the release, since the highlight belongs to the drag that is still going on.
    EXPECT_TRUE(IndexOf(ids.albums).data(Qt::BackgroundRole).isValid()) << "the target is highlighted";
    qbtest::SaveScreenshot(&frame, "cattree_drag_over_node");
    QTest::mouseRelease(frame.windowHandle(), Qt::LeftButton, {}, to);
    EXPECT_FALSE(controller->GetDragTask());
    ULONGLONG parent = 0;
    // The parent is read from the catalogue, which shows that the drop moved the item itself and
    // not just a node of the tree.
    ASSERT_EQ(root->GetISParentID(archive->GetID(), parent), S_OK);
    EXPECT_EQ(parent, static_cast<ULONGLONG>(ids.albums.id));
}

} // namespace

namespace {

// A row of a folder list beside the tree, dragged onto a tree node, moves under that node's
// item: the list's drag and the tree's drop meet in one controller, as in the main window.
TEST_F(CatTreeDragTest, AListRowDroppedOnATreeNodeMovesThere)
{
    Ctrl().expand(IndexOf(ids.media));
    ASSERT_TRUE(IndexOf(ids.albums).isValid());
    // Twice the width: the tree keeps the left 360 pixels and the list gets the right 360, so one
    // window holds both ends of the drag.
    frame.resize(720, 420);
    SCatListViewEnv env;
    env.operations = ui.operations;
    // The same controller as the tree's; with one of its own, the list could not hand its drag
    // over to the tree.
    env.drag.controller = controller;
    // Answers yes to any question of the move, so the test does not wait for a dialog.
    env.drag.askYesNo = [](const std::wstring&) { return true; };
    auto list = std::make_shared<CAppViewCatListImpl>(7, env);
    std::shared_ptr<CHostWndI> host = list->CreateWnd(&frameHost, kCatListControlId);
    list->OnCreated();
    QBUI::CWidgetHostWnd::WidgetOf(host.get())->setGeometry(360, 0, 360, 420);
    // Makes Media the current item before the list is initialised, so that the list shows the
    // folder that holds the link.
    models.view->SetCurrentIS(Load(ids.media), 0, 0);
    ASSERT_EQ(list->Initialise(Catalog()), S_OK);
    QApplication::processEvents();

    auto* control = qobject_cast<QAbstractItemView*>(list->GetCurrentDisplay()->GetControl());
    ASSERT_NE(control, nullptr);
    QPoint from;
    // Searches for the row by key, so the test does not depend on how the list is sorted.
    for (int row = 0; row < static_cast<int>(list->GetRowCount()); ++row) {
        SISKey at;
        if (list->GetCurrentDisplay()->GetItemKeyAt(row, at) && at == ids.link) {
            const QRect r = control->visualRect(control->model()->index(row, 0));
            // 20 pixels in from the row's left edge, at half its height. The list begins at x =
            // 360, so a found point can't be the null point that the check below treats as "not
            // found".
            from = control->viewport()->mapTo(&frame, QPoint(r.left() + 20, r.center().y()));
        }
    }
    ASSERT_FALSE(from.isNull()) << "the list shows the link";

    QTest::mousePress(frame.windowHandle(), Qt::LeftButton, {}, from);
    QTest::mouseMove(frame.windowHandle(), from + QPoint(QApplication::startDragDistance() + 4, 0));
    ASSERT_TRUE(controller->GetDragTask()) << "the drag started in the list";
    // The dragged data has the same type as a drag that starts in the tree, which is why one
    // helper can read both.
    EXPECT_EQ(Dragged(), std::vector<ULONGLONG>{static_cast<ULONGLONG>(ids.link.id)});

    const QPoint to = InFrame(IndexOf(ids.albums));
    QTest::mouseMove(frame.windowHandle(), to);
    EXPECT_TRUE(IndexOf(ids.albums).data(Qt::BackgroundRole).isValid()) << "the node is highlighted";
    qbtest::SaveScreenshot(&frame, "cattree_list_row_over_node");
    QTest::mouseRelease(frame.windowHandle(), Qt::LeftButton, {}, to);
    EXPECT_FALSE(controller->GetDragTask());
    ULONGLONG parent = 0;
    // As with the node's drag, the catalogue has to name the target folder as the link's new
    // parent.
    ASSERT_EQ(root->GetISParentID(static_cast<ULONGLONG>(ids.link.id), parent), S_OK);
    EXPECT_EQ(parent, static_cast<ULONGLONG>(ids.albums.id));

    // This list was made by hand and is not in the manager, so TearDown does not reach it. It is
    // released before the window it was created in goes away.
    list->Release();
    host.reset();
}

} // namespace
