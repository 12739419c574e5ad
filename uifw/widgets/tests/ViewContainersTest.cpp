// The tab and dock containers of the main window under the view manager, with real widgets:
// views in tabs and dock widgets, moving between them, the user closing them, their context
// menus and commands, and the arrangement through the manager's layout block.

#include "testsupport/ui/WidgetShots.h"
#include "testsupport/uifw/CTestAppView.h"
#include "testsupport/uifw/CTestByteArchive.h"
#include "testsupport/uifw/CTestCommandBars.h"
#include "testsupport/uifw/ScopedStringTable.h"
#include "uifw/layout/VQLayoutBytes.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/views/VQDockPaneHelpers.h"
#include "uifw/widgets/containers/CAppViewContainerDockImpl.h"
#include "uifw/widgets/containers/CAppViewContainerTabImpl.h"
#include "uifw/widgets/containers/VQContainerSupport.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstring>

#include <map>
#include <memory>
#include <vector>

using namespace RKUIMFC;
using QBUI::CWidgetHostWnd;

namespace {

constexpr int kKind = 1;

// Views over labels reading "View <id>"; each view can switch between pane and tab.
class CLabelViewFactory : public CAppViewFactoryI {
public:
    // The label becomes a child of the parent's widget. The view and its host go out through the
    // two reference parameters, and the factory keeps its own handles for the tests.
    void CreateView(CHostWndI* parent, int viewId, CAppViewPtr& view, std::shared_ptr<CHostWndI>& window) override
    {
        auto* label = new QLabel(QStringLiteral("View %1").arg(viewId), CWidgetHostWnd::WidgetOf(parent));
        label->setObjectName(QStringLiteral("view%1").arg(viewId));
        label->setAlignment(Qt::AlignCenter);
        auto host = std::make_shared<CWidgetHostWnd>(label, true);
        auto made = std::make_shared<CTestAppView>(viewId, host.get());
        // Both states are switchable by default, so the context menu offers both moves; a test can
        // empty the list to remove them.
        made->SetSwitchableStates({kViewStateDocked, kViewStateTabbed});
        views[viewId] = made;
        widgets[viewId] = label;
        view = made;
        window = host;
    }

    // These shared pointers keep a view object alive after its record is gone, so a test can still
    // reach it.
    std::map<int, std::shared_ptr<CTestAppView>> views;
    // A QPointer turns null when its label is deleted, which is how the tests tell a widget taken
    // out alive from one destroyed.
    std::map<int, QPointer<QLabel>> widgets;
};

// A main window as the frame sets it up: the dock container first, then the tabs in the
// central area.
struct SMainWindow {
    SMainWindow()
    {
        frame.resize(1000, 700);
        CreateDockContainer(dock, *manager, &frame);
        CreateTabContainer(tab, *manager, &frame);
        // The frame takes ownership of the tab widget here, as Qt does for a central widget.
        frame.setCentralWidget(tab->GetTabClient());
        manager->RegisterFactory(kKind, factory);
    }
    // This body runs before the members are destroyed, so the views close while the frame, the
    // containers and the command bars still exist.
    ~SMainWindow() { manager->CloseAll(); }

    QTabWidget* Tabs() const { return tab->GetTabClient(); }
    // Looks the pane up by object name and gives null if there is none. A hidden pane is still
    // found, so the tests check visibility separately.
    QDockWidget* Pane(int viewId) const { return frame.findChild<QDockWidget*>(QStringLiteral("pane%1").arg(viewId)); }
    bool Open(int viewId, int state) { return manager->OpenView(kKind, state, viewId); }
    // Directions 0, 1, 2 and 3 are left, top, right and bottom. A neighbour of 0 or -1 means the
    // central area; another value is the id of the view whose pane is split.
    bool Dock(int viewId, int direction, int neighbour)
    {
        return manager->CreateDockedView(kKind, kViewStateDocked, viewId, SRect{0, 0, 250, 250}, direction, neighbour);
    }
    // Asks the manager and not the containers: a view can keep its record while no container shows
    // it.
    bool HasRecord(int viewId) const
    {
        std::size_t index = 0;
        return manager->FindViewIndex(viewId, index);
    }
    // Gives null for a view without a record.
    CAppViewPtr View(int viewId) const
    {
        std::size_t index = 0;
        return manager->FindViewIndex(viewId, index) ? manager->GetViewAt(index) : nullptr;
    }
    void Show()
    {
        frame.show();
        // Lets the show and layout events run, so that sizes and positions read afterwards are
        // real.
        qbtest::PumpEvents(20);
    }

    QMainWindow frame;
    // The manager gets a plain pointer to this, so it must be declared before the manager: built
    // earlier and destroyed later.
    CTestCommandBars bars;
    std::shared_ptr<CAppViewManager> manager = std::make_shared<CAppViewManager>(&bars);
    std::shared_ptr<CAppViewContainerDockImpl> dock;
    std::shared_ptr<CAppViewContainerTabImpl> tab;
    std::shared_ptr<CLabelViewFactory> factory = std::make_shared<CLabelViewFactory>();
};

// Runs pending deleteLater calls at once. Qt otherwise holds them back until control returns to
// the event loop, and checks for deleted widgets would come too early.
void DeleteLaterNow()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Keeps the order of the items, so comparing the result also checks the order of the menu.
std::vector<UINT> MenuIds(const CMenuDesc& menu)
{
    std::vector<UINT> ids;
    for (const SMenuItem& item : menu.Items())
        ids.push_back(item.id);
    return ids;
}

class ViewContainers : public testing::Test {
protected:
    // Declared before the window, so the texts are in place while it is built and until it is
    // gone.
    ScopedStringTable strings{{{10301, "Show as Tab"}, {10302, "Show as Docking Pane"}}};
    SMainWindow w;
};

} // namespace

TEST_F(ViewContainers, ShowingATabbedViewTwiceGivesOneTabWithItsTitle)
{
    ASSERT_TRUE(w.Open(11, kViewStateTabbed));
    // Opening has already made the tab, so this second request must find it instead of adding
    // another.
    w.tab->ShowView(11);

    ASSERT_EQ(w.Tabs()->count(), 1);
    EXPECT_EQ(w.Tabs()->tabText(0), QStringLiteral("View 11"));
    // The label sits inside a page widget and is not the page itself; closing can therefore delete
    // the page and keep the label.
    EXPECT_EQ(w.factory->widgets[11]->parentWidget(), w.Tabs()->widget(0));
    EXPECT_TRUE(w.tab->HoldsView(11));
    EXPECT_EQ(w.tab->GetViewState(11), kViewStateTabbed);
    EXPECT_FALSE(w.dock->HoldsView(11));
    EXPECT_EQ(w.Pane(11), nullptr);
}

// The tab container's own close (as a move to a pane does) takes the widget out alive and
// hidden and does not remove the view; the manager's close removes the record once.
TEST_F(ViewContainers, ACloseThroughTheContainerKeepsTheWidgetAndTheRecord)
{
    ASSERT_TRUE(w.Open(11, kViewStateTabbed));
    ASSERT_TRUE(w.Open(12, kViewStateTabbed));
    w.Show();
    // Watches the page around the label, which is expected to go while the label stays.
    QPointer<QWidget> page = w.Tabs()->widget(0);

    w.tab->CloseView(11);
    // The page may be waiting for deferred deletion, so that runs before the pointer is tested.
    DeleteLaterNow();
    EXPECT_TRUE(page.isNull());
    ASSERT_EQ(w.Tabs()->count(), 1);
    ASSERT_FALSE(w.factory->widgets[11].isNull());
    EXPECT_FALSE(w.factory->widgets[11]->isVisible());
    EXPECT_EQ(w.factory->widgets[11]->parentWidget(), nullptr);
    EXPECT_TRUE(w.HasRecord(11));
    // The container has forgotten the view altogether; from here on only the manager knows it.
    EXPECT_FALSE(w.tab->HasFrame(11));
    EXPECT_FALSE(w.tab->HoldsView(11));

    w.manager->CloseView(12, false);
    EXPECT_FALSE(w.HasRecord(12));
    EXPECT_TRUE(w.HasRecord(11));
    // No tab is left, yet the manager still counts one view: 11, which was only taken out of its
    // container.
    EXPECT_EQ(w.Tabs()->count(), 0);
    EXPECT_EQ(w.manager->GetViewCount(), 1u);
}

TEST_F(ViewContainers, TheUserClosingATabRemovesTheViewUnlessItVetoes)
{
    ASSERT_TRUE(w.Open(11, kViewStateTabbed));
    ASSERT_TRUE(w.Open(12, kViewStateTabbed));
    w.Show();
    // Looks the button up anew for each call, because tab indexes shift once a tab is gone.
    auto closeButton = [&](int index) {
        return qobject_cast<QAbstractButton*>(w.Tabs()->tabBar()->tabButton(index, QTabBar::RightSide));
    };

    // View 12 is at index 1. Its veto is tried first, while both tabs are there, and must leave
    // the tab and the record alone.
    w.factory->views[12]->SetCanClose(false);
    ASSERT_NE(closeButton(1), nullptr);
    closeButton(1)->click();
    EXPECT_TRUE(w.HasRecord(12));
    EXPECT_EQ(w.Tabs()->count(), 2);
    EXPECT_TRUE(w.tab->HoldsView(12));

    // The vetoed close removed nothing, so index 0 is still view 11.
    closeButton(0)->click();
    DeleteLaterNow();
    EXPECT_FALSE(w.HasRecord(11));
    // A close by the user destroys the widget, unlike the container's own CloseView.
    EXPECT_TRUE(w.factory->widgets[11].isNull());
    ASSERT_EQ(w.Tabs()->count(), 1);
    EXPECT_EQ(w.Tabs()->tabText(0), QStringLiteral("View 12"));
}

// The menu of a view: what each container offers for it where it is.
TEST_F(ViewContainers, TheContextMenuOffersCloseAllOnlyForViewsInTabs)
{
    ASSERT_TRUE(w.Open(11, kViewStateTabbed));
    ASSERT_TRUE(w.Open(21, kViewStateDocked));
    ASSERT_TRUE(w.Open(12, kViewStateTabbed));
    // Without switchable states view 12 is offered neither move, which leaves just the two
    // commands that close tabs.
    w.factory->views[12]->SetSwitchableStates({});
    struct SCase {
        int viewId;
        std::vector<UINT> ids;
    };
    // View 11 gets both pairs, 21 in its pane only the moves, and 12 only the closing pair. Both
    // moves are listed even though one leads to where the view already is.
    const SCase cases[] = {
        {11, {10302, 10301, 10308, 10309}},
        {21, {10302, 10301}},
        {12, {10308, 10309}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.viewId);
        CMenuDesc menu;
        const CAppViewPtr view = w.View(c.viewId);
        // Both containers add to the same menu, the dock first; the expected order of ids rests on
        // that.
        w.dock->BuildContextMenu(view, menu);
        w.tab->BuildContextMenu(view, menu);
        EXPECT_EQ(MenuIds(menu), c.ids);
    }
    CMenuDesc menu;
    w.dock->BuildContextMenu(w.View(11), menu);
    w.tab->BuildContextMenu(w.View(11), menu);
    ASSERT_EQ(menu.Items().size(), 4u);
    EXPECT_EQ(menu.Items()[0].text, L"Show as Docking Pane");
    EXPECT_EQ(menu.Items()[1].text, L"Show as Tab");
    // The fixture's string table has no entry for 10308 or 10309, and the menu must name them all
    // the same.
    EXPECT_EQ(menu.Items()[2].text, L"Close All");
    EXPECT_EQ(menu.Items()[3].text, L"Close All But This");
}

// A right click on a tab brings it to the front and shows its view's menu there; beside
// the tabs nothing happens.
TEST_F(ViewContainers, ARightClickOnATabShowsThatViewsMenu)
{
    ASSERT_TRUE(w.Open(11, kViewStateTabbed));
    ASSERT_TRUE(w.Open(12, kViewStateTabbed));
    w.Show();
    QTabBar* bar = w.Tabs()->tabBar();
    const QPoint onFirst = bar->tabRect(0).center();

    // Five pixels past the right edge of the last tab. The assertion below makes sure that no tab
    // lies under this point.
    const QPoint besideTabs(bar->tabRect(1).right() + 5, 2);
    QContextMenuEvent beside(QContextMenuEvent::Mouse, besideTabs, bar->mapToGlobal(besideTabs));
    ASSERT_LT(bar->tabAt(beside.pos()), 0);
    QApplication::sendEvent(bar, &beside);
    // The test command bars record each menu they are asked to show, so an empty list means that
    // none was.
    EXPECT_TRUE(w.bars.Tracked().empty());

    QContextMenuEvent click(QContextMenuEvent::Mouse, onFirst, bar->mapToGlobal(onFirst));
    QApplication::sendEvent(bar, &click);
    EXPECT_EQ(w.Tabs()->currentIndex(), 0);
    ASSERT_EQ(w.bars.Tracked().size(), 1u);
    EXPECT_EQ(MenuIds(w.bars.Tracked()[0].menu), (std::vector<UINT>{10302, 10301, 10308, 10309}));
    // The menu is placed in screen coordinates, so the click position is mapped to global before
    // comparing.
    EXPECT_EQ(w.bars.Tracked()[0].point.x, bar->mapToGlobal(onFirst).x());
    EXPECT_EQ(w.bars.Tracked()[0].point.y, bar->mapToGlobal(onFirst).y());
    CAppViewPtr active;
    // The clicked view must also become active, because commands such as 10309 work from the
    // active view.
    ASSERT_TRUE(w.manager->GetActiveView(active));
    EXPECT_EQ(active->GetId(), 11);
}

TEST_F(ViewContainers, CloseAllAndCloseAllButThisCloseTheTabbedViewsThatLetThem)
{
    for (int id : {11, 12, 13, 14})
        ASSERT_TRUE(w.Open(id, kViewStateTabbed));
    ASSERT_TRUE(w.Open(21, kViewStateDocked));
    // View 13 refuses to close, so it must outlast both commands.
    w.factory->views[13]->SetCanClose(false);
    // "This" in 10309 is the active view, so 12 is made active and the assertions confirm it
    // before the command runs.
    w.manager->ActivateView(12);
    CAppViewPtr active;
    ASSERT_TRUE(w.manager->GetActiveView(active));
    ASSERT_EQ(active->GetId(), 12);

    // Of the five views 11 and 14 go. 12 stays as the active one, 13 refuses, and 21 is in a pane
    // and not concerned.
    w.manager->ExecuteCommand(10309, nullptr);
    EXPECT_FALSE(w.HasRecord(11));
    EXPECT_FALSE(w.HasRecord(14));
    EXPECT_TRUE(w.HasRecord(12));
    EXPECT_TRUE(w.HasRecord(13));
    EXPECT_TRUE(w.HasRecord(21));
    EXPECT_EQ(w.Tabs()->count(), 2);

    // Now the active view goes too. 13 still refuses and 21 is still left alone, so one tab
    // remains.
    w.manager->ExecuteCommand(10308, nullptr);
    EXPECT_FALSE(w.HasRecord(12));
    EXPECT_TRUE(w.HasRecord(13));
    EXPECT_TRUE(w.HasRecord(21));
    ASSERT_EQ(w.Tabs()->count(), 1);
    EXPECT_EQ(w.Tabs()->tabText(0), QStringLiteral("View 13"));
}

// Icon id 0 is no icon; an id the resources do not hold gives none either, never an error.
TEST_F(ViewContainers, ATabWithoutAnIconOrWithAMissingOneShowsNone)
{
    EXPECT_TRUE(LoadViewIcon(0).isNull());
    EXPECT_TRUE(LoadViewIcon(59999).isNull());
    ASSERT_TRUE(w.Open(11, kViewStateTabbed));
    EXPECT_TRUE(w.Tabs()->tabIcon(0).isNull());
}

TEST_F(ViewContainers, TheNewWindowTabPostsItsCommand)
{
    std::vector<UINT> posted;
    // The click hands the id to this callback, so the test sees exactly what would be posted.
    w.tab->ShowNewWindowTab(904, [&](UINT id) { posted.push_back(id); });
    // The "+" is a tool button in the corner of the tab widget and not a real tab.
    auto* button = qobject_cast<QToolButton*>(w.Tabs()->cornerWidget(Qt::TopRightCorner));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("+"));
    button->click();
    EXPECT_EQ(posted, (std::vector<UINT>{904}));
}

TEST_F(ViewContainers, ANewPaneIs250WideAtTheLeftWithItsTitle)
{
    ASSERT_TRUE(w.Open(11, kViewStateTabbed));
    ASSERT_TRUE(w.Open(21, kViewStateDocked));
    // The pane has its real width only after the window is shown and laid out.
    w.Show();

    QDockWidget* pane = w.Pane(21);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(w.frame.dockWidgetArea(pane), Qt::LeftDockWidgetArea);
    EXPECT_EQ(pane->windowTitle(), QStringLiteral("View 21"));
    // The pane holds the label directly, whereas a tab puts a page around it.
    EXPECT_EQ(pane->widget(), w.factory->widgets[21].data());
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(pane->width(), 250);
    EXPECT_EQ(w.dock->GetViewState(21), kViewStateDocked);
    EXPECT_TRUE(w.dock->HoldsView(21));
}

// Sides and neighbours: the client pane is the central area, a view's pane is split.
TEST_F(ViewContainers, PanesGoToTheirSideOrBesideTheirNeighbour)
{
    ASSERT_TRUE(w.Dock(21, 0, 0));
    ASSERT_TRUE(w.Dock(22, 2, -1));
    // The first two panes went left and right of the central area. This one goes below 21 and the
    // next above 22, each staying in its neighbour's dock area.
    ASSERT_TRUE(w.Dock(23, 3, 21));
    ASSERT_TRUE(w.Dock(24, 1, 22));
    w.Show();

    EXPECT_EQ(w.frame.dockWidgetArea(w.Pane(21)), Qt::LeftDockWidgetArea);
    EXPECT_EQ(w.frame.dockWidgetArea(w.Pane(22)), Qt::RightDockWidgetArea);
    EXPECT_EQ(w.frame.dockWidgetArea(w.Pane(23)), Qt::LeftDockWidgetArea);
    // y grows downwards, so a greater value means that 23 lies below 21.
    EXPECT_GT(w.Pane(23)->y(), w.Pane(21)->y());
    EXPECT_EQ(w.frame.dockWidgetArea(w.Pane(24)), Qt::RightDockWidgetArea);
    EXPECT_LT(w.Pane(24)->y(), w.Pane(22)->y());
    // Splitting must not turn into tabbing: 21 shares its place with no other pane.
    EXPECT_TRUE(w.frame.tabifiedDockWidgets(w.Pane(21)).isEmpty());
}

TEST_F(ViewContainers, AFloatAskedForBeforeThePaneExistsIsAppliedOnAttach)
{
    ASSERT_TRUE(w.Open(11, kViewStateTabbed));
    w.Show();
    // The view is still in a tab, so the dock can only remember the wish; it must not make a pane
    // for it yet.
    w.dock->SetViewState(11, kViewStateFloating);
    EXPECT_EQ(w.Pane(11), nullptr);

    // Command 10302 moves the active view, so 11 is made active first.
    w.manager->SetActiveView(w.View(11));
    w.manager->ExecuteCommand(10302, nullptr);
    QDockWidget* pane = w.Pane(11);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->isFloating());
    // The container still reports docked for a floating pane; whether it floats is asked of the
    // pane itself.
    EXPECT_EQ(w.dock->GetViewState(11), kViewStateDocked);
}

// A pane taken out of its dock is given at least the room its view asks for, whatever its
// neighbours had left it.
TEST_F(ViewContainers, AFloatedPaneGetsTheRoomItsViewAsksFor)
{
    ASSERT_TRUE(w.Open(21, kViewStateDocked));
    w.Show();
    QLabel* label = w.factory->widgets[21].data();
    ASSERT_NE(label, nullptr);
    // A line of 90 characters and three more lines give a size hint wider than the docked pane.
    label->setText(QString(90, QLatin1Char('x')) + QStringLiteral("\nsecond line\nthird line\nfourth line"));
    // A tiny explicit minimum keeps the label from forcing the pane wide, so the room gained later
    // must come from the floating itself.
    label->setMinimumSize(1, 1);
    QDockWidget* pane = w.Pane(21);
    ASSERT_NE(pane, nullptr);
    // Without this the test would prove nothing: the pane must start out narrower than the view
    // asks for.
    ASSERT_LT(pane->width(), label->sizeHint().width());
    pane->setFloating(true);
    // The new size may arrive with events, so they are processed before measuring.
    QApplication::processEvents();
    EXPECT_GE(label->width(), label->sizeHint().width());
    EXPECT_GE(label->height(), label->sizeHint().height());
}

TEST_F(ViewContainers, Commands10302And10301MoveAViewBetweenTabAndPane)
{
    ASSERT_TRUE(w.Open(11, kViewStateTabbed));
    ASSERT_TRUE(w.Open(12, kViewStateTabbed));
    w.Show();
    w.manager->SetActiveView(w.View(11));
    // Follows the one label through both moves; it would turn null if a move destroyed it.
    QPointer<QLabel> widget = w.factory->widgets[11];

    w.manager->ExecuteCommand(10302, nullptr);
    ASSERT_NE(w.Pane(11), nullptr);
    // The same widget has moved into the pane; the view was not created again.
    EXPECT_EQ(w.Pane(11)->widget(), widget.data());
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(w.Tabs()->count(), 1);
    EXPECT_EQ(w.manager->FindHoldingContainer(11)->GetContainerId(), kContainerDock);
    // The tab left in front made its view the active one, as the user would see it.
    CAppViewPtr active;
    ASSERT_TRUE(w.manager->GetActiveView(active));
    EXPECT_EQ(active->GetId(), 12);

    // The move left 12 active, so 11 must be made active again or 10301 would not act on it.
    w.manager->SetActiveView(w.View(11));
    w.manager->ExecuteCommand(10301, nullptr);
    ASSERT_FALSE(widget.isNull());
    EXPECT_EQ(w.Tabs()->count(), 2);
    // The returning view is on the current page, so it comes to the front.
    EXPECT_EQ(widget->parentWidget(), w.Tabs()->currentWidget());
    EXPECT_TRUE(widget->isVisible());
    // The emptied pane is hidden and not deleted, so looking it up still gives a pane.
    EXPECT_FALSE(w.Pane(11)->isVisible());
    EXPECT_FALSE(w.dock->HoldsView(11));
    EXPECT_EQ(w.manager->FindHoldingContainer(11)->GetContainerId(), kContainerTab);
    EXPECT_TRUE(w.HasRecord(11));
}

TEST_F(ViewContainers, TheUserClosingAPaneRemovesTheViewCloseViewDoesNot)
{
    ASSERT_TRUE(w.Open(21, kViewStateDocked));
    ASSERT_TRUE(w.Open(22, kViewStateDocked));
    w.Show();

    // The container's close only hides the pane: the record, the pane and the label all stay.
    w.dock->CloseView(22);
    EXPECT_TRUE(w.HasRecord(22));
    EXPECT_FALSE(w.Pane(22)->isVisible());
    ASSERT_FALSE(w.factory->widgets[22].isNull());
    EXPECT_FALSE(w.factory->widgets[22]->isVisible());

    // Closing the dock widget itself takes the way of a user's close. Here the record goes, and
    // the pane and label are deleted.
    w.Pane(21)->close();
    DeleteLaterNow();
    EXPECT_FALSE(w.HasRecord(21));
    EXPECT_EQ(w.Pane(21), nullptr);
    EXPECT_TRUE(w.factory->widgets[21].isNull());
    EXPECT_TRUE(w.HasRecord(22));
}

TEST_F(ViewContainers, ARightClickOnAPaneTitleShowsItsViewsMenu)
{
    ASSERT_TRUE(w.Open(21, kViewStateDocked));
    w.Show();
    QDockWidget* pane = w.Pane(21);
    // Halfway across and four pixels down; the assertion checks that this is above the view's own
    // area.
    const QPoint onTitle(pane->width() / 2, 4);
    ASSERT_LT(onTitle.y(), pane->widget()->geometry().top());
    const QPoint inView = pane->widget()->geometry().center();

    // Sent to the pane itself with a position inside the view, so the pane must tell by the
    // position that this is not its title.
    QContextMenuEvent below(QContextMenuEvent::Mouse, inView, pane->mapToGlobal(inView));
    QApplication::sendEvent(pane, &below);
    EXPECT_TRUE(w.bars.Tracked().empty());

    QContextMenuEvent click(QContextMenuEvent::Mouse, onTitle, pane->mapToGlobal(onTitle));
    QApplication::sendEvent(pane, &click);
    ASSERT_EQ(w.bars.Tracked().size(), 1u);
    EXPECT_EQ(MenuIds(w.bars.Tracked()[0].menu), (std::vector<UINT>{10302, 10301}));
    EXPECT_EQ(w.bars.Tracked()[0].point.x, pane->mapToGlobal(onTitle).x());
}

TEST_F(ViewContainers, APaneGettingTheFocusMakesItsViewActive)
{
    ASSERT_TRUE(w.Open(11, kViewStateTabbed));
    ASSERT_TRUE(w.Open(21, kViewStateDocked));
    // A QLabel takes no focus by default, so without this the setFocus below would have no effect.
    w.factory->widgets[21]->setFocusPolicy(Qt::StrongFocus);
    w.Show();
    w.frame.activateWindow();
    // Focus reaches a widget only in the active window, and activation takes time; the wait is
    // limited to two seconds.
    qbtest::PumpUntil([&] { return QApplication::activeWindow() == &w.frame; }, 2000);
    // Starting from 11 makes sure that the change to 21 comes from the focus.
    w.manager->SetActiveView(w.View(11));

    w.factory->widgets[21]->setFocus(Qt::MouseFocusReason);
    qbtest::PumpEvents(10);
    CAppViewPtr active;
    ASSERT_TRUE(w.manager->GetActiveView(active));
    EXPECT_EQ(active->GetId(), 21);
}

TEST_F(ViewContainers, AnAutoHiddenPaneStaysHiddenUntilItsViewIsShown)
{
    ASSERT_TRUE(w.Dock(21, 0, 0));
    ASSERT_TRUE(w.Dock(22, 0, 0));
    w.Show();
    // Puts 22 as a tab on 21; both were docked at the left on their own.
    w.dock->AttachPaneTo(22, 21);
    EXPECT_TRUE(w.frame.tabifiedDockWidgets(w.Pane(21)).contains(w.Pane(22)));
    EXPECT_FALSE(IsInAutoHidePanel(w.dock->FindPaneOf(21)));

    // Applies to the one pane only: 22 shares its place but keeps its state.
    w.dock->SetPaneAutoHide(21);
    EXPECT_FALSE(w.Pane(21)->isVisible());
    EXPECT_TRUE(IsInAutoHidePanel(w.dock->FindPaneOf(21)));
    EXPECT_FALSE(IsInAutoHidePanel(w.dock->FindPaneOf(22)));

    // Showing the pane does not end its auto-hide state, which is why the next call can hide it
    // again and answer true.
    w.manager->ActivateView(21);
    EXPECT_TRUE(w.Pane(21)->isVisible());
    EXPECT_TRUE(HideAutoHiddenPane(*w.manager, 21));
    EXPECT_FALSE(w.Pane(21)->isVisible());
    // 22 was never set to auto-hide, so the call answers false and leaves it visible.
    EXPECT_FALSE(HideAutoHiddenPane(*w.manager, 22));
    EXPECT_TRUE(w.Pane(22)->isVisible());
    // A view without a pane is an error, both as the pane to change and as the one to attach to.
    EXPECT_THROW(w.dock->SetPaneAutoHide(99), CVQError);
    EXPECT_THROW(w.dock->AttachPaneTo(22, 99), CVQError);
}

namespace {

// Two tabs, a left pane with a second one below it, a right pane tabbed with another and
// a hidden one; answers the manager's layout block.
std::vector<BYTE> SaveSampleLayout(SMainWindow& w)
{
    EXPECT_TRUE(w.Open(11, kViewStateTabbed));
    EXPECT_TRUE(w.Open(12, kViewStateTabbed));
    EXPECT_TRUE(w.Dock(21, 0, 0));
    EXPECT_TRUE(w.Dock(22, 3, 21));
    EXPECT_TRUE(w.Dock(23, 2, -1));
    EXPECT_TRUE(w.Dock(24, 2, -1));
    w.dock->AttachPaneTo(24, 23);
    EXPECT_TRUE(w.Dock(25, 3, -1));
    // The window is shown before saving so that the panes have real sizes to store.
    w.Show();
    w.manager->ActivateView(23);
    w.manager->CloseView(25, false);  // the record goes, the state keeps nothing of it
    EXPECT_TRUE(w.Dock(26, 3, -1));
    w.Show();
    // Only hides the pane. View 26 keeps its record, so the layout must bring it back as a hidden
    // pane.
    w.Pane(26)->hide();
    CTestByteArchive archive;
    EXPECT_EQ(w.manager->SaveLayout(archive.Out()), S_OK);
    return archive.Bytes();
}

} // namespace

TEST_F(ViewContainers, TheLayoutComesBackInASecondMainWindow)
{
    const std::vector<BYTE> bytes = SaveSampleLayout(w);
    // Has its own manager and factory, so the views that come back are made anew and share nothing
    // with the first window.
    SMainWindow second;
    CTestByteArchive in(bytes);
    ASSERT_EQ(second.manager->LoadLayout(in.In()), S_OK);
    second.Show();

    EXPECT_EQ(second.Tabs()->count(), 2);
    // The tabs 11 and 12 and the panes 21, 22, 23, 24 and 26; view 25 was closed before saving.
    EXPECT_EQ(second.manager->GetViewCount(), 7u);
    for (int id : {21, 22, 23, 24, 26})
        ASSERT_NE(second.Pane(id), nullptr) << id;
    EXPECT_EQ(second.Pane(25), nullptr);
    EXPECT_EQ(second.frame.dockWidgetArea(second.Pane(21)), Qt::LeftDockWidgetArea);
    EXPECT_EQ(second.frame.dockWidgetArea(second.Pane(22)), Qt::LeftDockWidgetArea);
    EXPECT_GT(second.Pane(22)->y(), second.Pane(21)->y());
    EXPECT_EQ(second.frame.dockWidgetArea(second.Pane(23)), Qt::RightDockWidgetArea);
    EXPECT_TRUE(second.frame.tabifiedDockWidgets(second.Pane(23)).contains(second.Pane(24)));
    EXPECT_EQ(second.frame.dockWidgetArea(second.Pane(26)), Qt::BottomDockWidgetArea);
    // The pane must stay hidden even though the whole window has just been shown.
    EXPECT_FALSE(second.Pane(26)->isVisible());
    EXPECT_TRUE(second.Pane(21)->isVisible());
    // Both frames are resized to 1000 by 700, so the widths can be compared directly.
    EXPECT_EQ(second.Pane(21)->width(), w.Pane(21)->width());
    EXPECT_EQ(second.Pane(21)->widget(), second.factory->widgets[21].data());
    EXPECT_EQ(second.Pane(21)->windowTitle(), QStringLiteral("View 21"));
}

// A block cut short or claiming more window-state bytes than it holds (or than any window
// state needs) fails as a whole and leaves no views behind.
TEST_F(ViewContainers, ATruncatedOrLyingLayoutBlockFailsCleanly)
{
    std::vector<BYTE> bytes = SaveSampleLayout(w);
    // Nothing has changed since the layout was saved, so these bytes should appear unchanged
    // inside the block and can be searched for.
    const QByteArray state = w.frame.saveState();
    const auto stateSize = static_cast<std::size_t>(state.size());
    std::size_t at = bytes.size();
    // Looks for the place of a four-byte count followed by the state. The bound keeps the
    // comparison inside the block, and without a match the value stays at the block's size, which
    // the assertion catches.
    for (std::size_t i = 0; i + 4 + stateSize <= bytes.size(); ++i) {
        if (std::memcmp(state.constData(), bytes.data() + i + 4, stateSize) == 0)
            at = i;
    }
    ASSERT_LT(at, bytes.size()) << "the window state is not in the block";

    // Works on a copy and overwrites only the count, low byte first: 300, or 0x12C, becomes 2C 01
    // 00 00.
    auto withCount = [&](DWORD count) {
        std::vector<BYTE> lying = bytes;
        for (int b = 0; b < 4; ++b)
            lying[at + b] = static_cast<BYTE>(count >> (8 * b));
        return lying;
    };
    // Two blocks are cut, one in the middle of the state and one after two of the four count
    // bytes. The others lie about the count: 100 too many, one over the limit, the largest DWORD,
    // and just 8.
    const std::vector<std::vector<BYTE>> bad = {
        std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at + 4 + stateSize / 2)),
        std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at + 2)),
        withCount(static_cast<DWORD>(stateSize) + 100),
        withCount(kMaxLayoutBytes + 1),
        withCount(0xFFFFFFFFu),
        withCount(8),
    };
    for (std::size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        // Each block gets a fresh window, so what one load leaves behind cannot affect the next.
        SMainWindow second;
        CTestByteArchive in(bad[i]);
        EXPECT_EQ(second.manager->LoadLayout(in.In()), E_FAIL);
        EXPECT_EQ(second.manager->GetViewCount(), 0u);
        EXPECT_EQ(second.Tabs()->count(), 0);
        // Panes made before the failure may still await deletion. After this not even a hidden one
        // may be left.
        DeleteLaterNow();
        EXPECT_TRUE(second.frame.findChildren<QDockWidget*>().isEmpty());
    }
}

TEST_F(ViewContainers, Screenshot)
{
    // Called only for the arrangement it builds; the returned bytes are not needed here.
    SaveSampleLayout(w);
    w.Show();
    const auto file = qbtest::SaveScreenshot(&w.frame, "view_containers");
    EXPECT_TRUE(std::filesystem::exists(file));
}
