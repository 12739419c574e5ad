// The view manager over test containers and factories.

#include "testsupport/uifw/ViewManagerFixture.h"

#include <stdexcept>

using RKUIMFC::CAppViewPtr;

namespace {

// Stands in for a container's command and counts its runs, which shows which container was chosen.
class CountingCommand : public CVQCommandI {
public:
    bool QueryInterface(const GUID&, std::shared_ptr<void>& out) override
    {
        // Offers no interface, and clears out so that the caller is not left with an old pointer.
        out.reset();
        return false;
    }
    bool Execute(const CVQUICntxPtr&) override
    {
        ++runs;
        return true;
    }
    int runs = 0;
};

} // namespace

using ViewManager = ViewManagerFixture;

TEST_F(ViewManager, NewViewsDrawTheIds123AndEveryContainerLearnsOfThem)
{
    EXPECT_EQ(Open(kKindList), 1);
    EXPECT_EQ(Open(kKindTree, kDocked), 2);
    EXPECT_EQ(Open(kKindList), 3);
    EXPECT_EQ(Order(), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(lists->GetLastParent(), &frame);
    EXPECT_EQ(lists->View(1)->GetCreatedCalls(), 1);
    // Add goes to both containers, so the tab container also hears of the docked view 2. Show and
    // Update come only for views 1 and 3, which it holds itself.
    EXPECT_EQ(tab->Log(), (std::vector<std::wstring>{L"Add 1", L"Show 1", L"Update 1", L"Add 2", L"Add 3", L"Show 3",
                                                      L"Update 3"}));
    EXPECT_TRUE(dock->HoldsView(2));
    EXPECT_FALSE(tab->HoldsView(2));
    // Takes a position, not an id: position 1 in the order 3, 2, 1 is the docked view 2, whereas
    // the view with id 1 is tabbed.
    EXPECT_EQ(manager->GetViewContainerState(1), kDocked);
    // Serves as the start of the search and as its result. Starting at 1 skips view 3, a list too,
    // passes the tree and finds view 1 at position 2.
    std::size_t pos = 1;
    ASSERT_TRUE(manager->FindFirstOfKind(kKindList, pos));
    EXPECT_EQ(pos, 2u);
}

TEST_F(ViewManager, TheNewestViewOfAKindIsInFrontAndActivatingTheOtherSwapsThat)
{
    const int first = Open(kKindList);
    const int second = Open(kKindList);
    const int tree = Open(kKindTree);
    // Being in front is judged within a kind: the tree opened last does not take it from the
    // second list.
    EXPECT_FALSE(View(first)->IsFrontOfKind());
    EXPECT_TRUE(View(second)->IsFrontOfKind());
    EXPECT_TRUE(View(tree)->IsFrontOfKind());
    manager->SetActiveView(View(first));
    EXPECT_TRUE(View(first)->IsFrontOfKind());
    EXPECT_FALSE(View(second)->IsFrontOfKind());
    EXPECT_TRUE(View(tree)->IsFrontOfKind());
    // Activation moves the view to the front and leaves the others in their order: tree, second,
    // first becomes first, tree, second.
    EXPECT_EQ(Order(), (std::vector<int>{first, tree, second}));
    EXPECT_EQ(lists->View(first)->GetActivatedCalls(), 1);
}

TEST_F(ViewManager, ActivatingTheActiveViewChangesNothing)
{
    const int a = Open(kKindList);
    const int b = Open(kKindList);
    manager->SetActiveView(View(a));
    manager->SetActiveView(View(b));
    // Were the repeat treated as a change, b would become its own previous view and the way back
    // to a would be lost.
    manager->SetActiveView(View(b));
    EXPECT_EQ(Active(), View(b));
    EXPECT_EQ(manager->GetPreviousView(), View(a));
    EXPECT_EQ(lists->View(b)->GetActivatedCalls(), 1);
}

TEST_F(ViewManager, BackToPreviousViewTwiceReturnsToWhereItStarted)
{
    const int a = Open(kKindList);
    const int b = Open(kKindTree);
    manager->SetActiveView(View(a));
    manager->SetActiveView(View(b));
    tab->ClearLog();
    manager->BackToPreviousView();
    EXPECT_EQ(Active(), View(a));
    // Going back swaps the active and the previous view, which is why a second call returns to b.
    EXPECT_EQ(manager->GetPreviousView(), View(b));
    EXPECT_EQ(static_cast<CTestWnd*>(View(a)->GetWnd())->GetFocusCount(), 1);
    manager->BackToPreviousView();
    EXPECT_EQ(Active(), View(b));
    EXPECT_EQ(manager->GetPreviousView(), View(a));
    // The log was cleared after the first activations, so it holds just the two steps back.
    EXPECT_EQ(tab->Log(), (std::vector<std::wstring>{L"Activate 1", L"Activate 2"}));
}

TEST_F(ViewManager, ClosingTheActiveOrThePreviousViewClearsIt)
{
    const int a = Open(kKindList);
    const int b = Open(kKindList);
    manager->SetActiveView(View(a));
    manager->SetActiveView(View(b));
    manager->CloseView(a, false);
    // A closed view kept here would be what the next BackToPreviousView returns to.
    EXPECT_EQ(manager->GetPreviousView(), nullptr);
    EXPECT_EQ(Active(), View(b));
    manager->CloseView(b, false);
    EXPECT_EQ(Active(), nullptr);
    EXPECT_EQ(manager->GetViewCount(), 0u);
    // Every container was told of the view when it opened, so the dock container has to forget it
    // too, although it was shown in the tab container.
    EXPECT_EQ(dock->Entry(a), nullptr);
    EXPECT_EQ(tab->Entry(b), nullptr);
}

TEST_F(ViewManager, AVetoStopsAnUnforcedCloseAndAForcedOneClosesAnyway)
{
    const int a = Open(kKindList);
    lists->View(a)->SetCanClose(false);
    manager->SetActiveView(View(a));
    tab->ClearLog();
    manager->CloseView(a, false);
    // The veto is asked before anything is touched: the view is still open and active, and the
    // container has heard nothing.
    EXPECT_EQ(manager->GetViewCount(), 1u);
    EXPECT_EQ(Active(), View(a));
    EXPECT_TRUE(tab->Log().empty());

    // The user closed the tab itself: the view is hidden, stays open, stops being active.
    manager->RemoveView(a, false);
    EXPECT_EQ(manager->GetViewCount(), 1u);
    EXPECT_EQ(Active(), nullptr);
    EXPECT_EQ(tab->Log(), (std::vector<std::wstring>{L"Hide 1"}));

    // Forcing overrides the veto that is still set on the view.
    manager->CloseView(a, true);
    EXPECT_EQ(manager->GetViewCount(), 0u);
}

TEST_F(ViewManager, CloseAllClosesVetoingViewsAndEndsEvenWhenAContainerFails)
{
    // All three views refuse to close, so an unforced close would leave every one of them open.
    for (int i = 0; i < 3; ++i)
        lists->View(Open(kKindList))->SetCanClose(false);
    manager->CloseAll();
    EXPECT_EQ(manager->GetViewCount(), 0u);

    Open(kKindList);
    Open(kKindTree);
    // A failing container must not keep its view in the manager's list, or closing until the list
    // is empty would not come to an end.
    tab->SetFailOnClose(true);
    manager->CloseAll();
    EXPECT_EQ(manager->GetViewCount(), 0u);
    EXPECT_EQ(Active(), nullptr);
    std::vector<int> ids;
    dock->GetViewIds(ids);
    EXPECT_TRUE(ids.empty());
}

TEST_F(ViewManager, AKindWithoutFactoryOrAFailingFactoryOpensNothing)
{
    CAppViewPtr view;
    // Three ways to fail follow: a kind without a factory, a state without a container, and a
    // factory that fails.
    EXPECT_FALSE(manager->OpenView(77, kTabbed, 0, &view));
    EXPECT_EQ(view, nullptr);
    EXPECT_FALSE(manager->OpenView(kKindList, 9, 0));  // no container for the state
    lists->SetFailing(true);
    EXPECT_FALSE(manager->OpenView(kKindList, kTabbed, 0));
    EXPECT_EQ(manager->GetViewCount(), 0u);
    // No container hears of a view that could not be made, so none has an entry to take back.
    EXPECT_TRUE(tab->Log().empty());
}

TEST_F(ViewManager, AnIdInUseIsNotOpenedTwice)
{
    EXPECT_TRUE(manager->OpenView(kKindList, kTabbed, 5));
    // Ids are shared by all kinds: a tree cannot take 5 while a list has it.
    EXPECT_FALSE(manager->OpenView(kKindTree, kTabbed, 5));
    EXPECT_EQ(manager->GetViewCount(), 1u);
}

TEST_F(ViewManager, TheContextMenuHoldsTheDockItemsBeforeTheTabItems)
{
    // The dock item has the higher id, so the expected order can only come from the order of the
    // containers, not from sorting by id.
    dock->SetMenuItem(10302, L"Dock");
    tab->SetMenuItem(10301, L"Tabbed");
    const int a = Open(kKindList);
    manager->ShowViewContextMenu(a, SPoint{40, 50});
    ASSERT_EQ(bars.Tracked().size(), 1u);
    const auto& tracked = bars.Tracked().front();
    ASSERT_EQ(tracked.menu.Items().size(), 2u);
    EXPECT_EQ(tracked.menu.Items()[0].id, 10302u);
    EXPECT_EQ(tracked.menu.Items()[1].id, 10301u);
    EXPECT_EQ(tracked.point.x, 40);
    EXPECT_EQ(tracked.flags, TPM_RIGHTBUTTON);

    dock->SetMenuItem(0, L"");
    tab->SetMenuItem(0, L"");
    manager->ShowViewContextMenu(a, SPoint{});
    EXPECT_EQ(bars.Tracked().size(), 1u);  // an empty menu is not shown
    // An unknown view id is an error, unlike a menu without items, which is quietly left out.
    EXPECT_THROW(manager->ShowViewContextMenu(99, SPoint{}), CVQError);
}

TEST_F(ViewManager, ACommandRunsInTheFirstContainerThatHasIt)
{
    auto inDock = std::make_shared<CountingCommand>();
    auto inTab = std::make_shared<CountingCommand>();
    dock->AddCommand(10302, inDock);
    tab->AddCommand(10302, inTab);
    // Both containers have the command. The dock container is asked first, and the search ends
    // there, so the tab container's command does not run.
    manager->ExecuteCommand(10302, nullptr);
    // A command that no container has is passed over without an error.
    manager->ExecuteCommand(10399, nullptr);
    EXPECT_EQ(inDock->runs, 1);
    EXPECT_EQ(inTab->runs, 0);
}

TEST_F(ViewManager, DockedViewsGoIntoPanesBesideTheirNeighbour)
{
    CAppViewPtr first;
    // The last argument names the neighbour: -1 means the client pane, a view's id means the pane
    // holding that view, and 0 means no neighbour. The three calls here go through them in that
    // order.
    ASSERT_TRUE(manager->CreateDockedView(kKindTree, kDocked, 0, SRect{0, 0, 200, 300}, 0, -1, &first));
    EXPECT_EQ(dock->GetLastNeighbour(), dock->GetClientPane());
    EXPECT_FALSE(static_cast<CTestWnd*>(first->GetWnd())->IsVisible());
    ASSERT_TRUE(manager->CreateDockedView(kKindList, kDocked, 0, SRect{}, 1, first->GetId()));
    EXPECT_EQ(dock->GetLastNeighbour(), dock->FindPaneOf(first->GetId()));
    ASSERT_TRUE(manager->CreateDockedView(kKindList, kDocked, 0, SRect{}, 1, 0));
    EXPECT_EQ(dock->GetLastNeighbour(), nullptr);
    EXPECT_FALSE(manager->CreateDockedView(kKindList, kTabbed, 0, SRect{}, 1, 0));  // not a dock state
    // The refused call leaves no view behind, so the three docked ones remain.
    EXPECT_EQ(manager->GetViewCount(), 3u);
    EXPECT_TRUE(dock->HoldsView(3));
}

TEST_F(ViewManager, LockingLocksEveryView)
{
    const int a = Open(kKindList);
    const int b = Open(kKindTree);
    manager->LockAllViews();
    EXPECT_TRUE(View(a)->IsLocked());
    EXPECT_TRUE(View(b)->IsLocked());
    manager->UnlockAllViews();
    EXPECT_FALSE(View(a)->IsLocked());
    EXPECT_FALSE(View(b)->IsLocked());
}
