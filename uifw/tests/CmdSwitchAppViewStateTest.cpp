// Moving views between containers, the simple command base, auto-hidden panes.

#include "testsupport/uifw/ViewManagerFixture.h"
#include "uifw/commands/CCmdSwitchAppViewState.h"
#include "uifw/views/VQDockPaneHelpers.h"

using namespace RKUIMFC;

using SwitchViewState = ViewManagerFixture;

TEST_F(SwitchViewState, TheQueryForTheCommandInterfaceSharesOwnership)
{
    auto command = std::make_shared<CCmdSwitchAppViewState>(manager, kDocked);
    std::shared_ptr<CVQQIntI> asQuery = command;
    auto asCommand = VQQueryInterface<CVQCommandI>(asQuery, IID_CVQCommandI);
    ASSERT_TRUE(asCommand);
    EXPECT_EQ(asCommand.get(), static_cast<CVQCommandI*>(command.get()));
    // The three owners are command, asQuery and asCommand. A query that made an owner of its own,
    // apart from the shared count, would leave 2 here.
    EXPECT_EQ(command.use_count(), 3);
    // The output starts out non-null on purpose, so that the null below proves that a failed query
    // clears it.
    std::shared_ptr<void> out = command;
    EXPECT_FALSE(command->QueryInterface(IID_CAppViewI, out));
    EXPECT_EQ(out, nullptr);
}

TEST_F(SwitchViewState, TheActiveTabbedViewMovesToAPaneAndBack)
{
    const int id = Open(kKindList);
    // The commands below are built without a view and work on the active one, so it has to be set
    // first.
    manager->SetActiveView(View(id));
    dock->ClearLog();
    tab->ClearLog();
    CCmdSwitchAppViewState toTab(manager, kTabbed);
    auto toDockShared = std::make_shared<CCmdSwitchAppViewState>(manager, kDocked);

    EXPECT_TRUE(toDockShared->Execute(nullptr));
    // Each container keeps its own log, so these two checks show what each one did, but not
    // whether the closing came before the showing.
    EXPECT_EQ(tab->Log(), (std::vector<std::wstring>{L"Close 1"}));
    EXPECT_EQ(dock->Log(), (std::vector<std::wstring>{L"Show 1", L"State 1"}));
    EXPECT_TRUE(dock->HoldsView(id));
    EXPECT_FALSE(tab->HoldsView(id));

    EXPECT_TRUE(toTab.Execute(nullptr));
    EXPECT_TRUE(tab->HoldsView(id));
    EXPECT_FALSE(dock->HoldsView(id));
    // The view is still the active one after both moves, and the manager still counts one view: it
    // was moved, not opened a second time.
    EXPECT_EQ(Active(), View(id));
    EXPECT_EQ(manager->GetViewCount(), 1u);
}

TEST_F(SwitchViewState, ADockedViewFloatsWithoutChangingContainer)
{
    const int id = Open(kKindTree, kDocked);
    dock->ClearLog();
    // This constructor names the view, so it need not be active. The dock container holds both
    // docked and floating views, hence a single State entry with no Close or Show.
    CCmdSwitchAppViewState toFloat(View(id).get(), manager, RKUIMFC::kViewStateFloating);
    EXPECT_TRUE(toFloat.Execute(nullptr));
    EXPECT_EQ(dock->Log(), (std::vector<std::wstring>{L"State 1"}));
    EXPECT_EQ(dock->Entry(id)->state, RKUIMFC::kViewStateFloating);
}

TEST_F(SwitchViewState, WithoutAnActiveViewNothingHappens)
{
    Open(kKindList);  // open, but never activated
    tab->ClearLog();
    dock->ClearLog();
    CCmdSwitchAppViewState toDock(manager, kDocked);
    // Having no view to work on counts as success, not as a failure.
    EXPECT_TRUE(toDock.Execute(nullptr));
    EXPECT_TRUE(tab->Log().empty());
    EXPECT_TRUE(dock->Log().empty());
}

TEST_F(SwitchViewState, AStateNoContainerAcceptsIsAnInternalError)
{
    const int id = Open(kKindList);
    // Neither container takes state 9. Unlike a missing view, this is reported by an exception.
    CCmdSwitchAppViewState toNowhere(View(id).get(), manager, 9);
    EXPECT_THROW(toNowhere.Execute(nullptr), CVQError);
}

TEST_F(SwitchViewState, OnlyAPaneInTheAutoHidePanelIsHidden)
{
    CTestDockPane panel(kPaneTypeAutoHidePanel);
    // The panes are nested as pane, tabs, panel, so the answer for pane is found only by climbing
    // two containers up.
    CTestDockPane tabs(3, &panel);
    CTestDockPane pane(1, &tabs);
    EXPECT_TRUE(IsInAutoHidePanel(&pane));
    EXPECT_TRUE(IsInAutoHidePanel(&panel));
    EXPECT_TRUE(IsInAutoHidePanel(&tabs));
    EXPECT_FALSE(IsInAutoHidePanel(nullptr));
    CTestDockPane docked(1, nullptr);
    EXPECT_FALSE(IsInAutoHidePanel(&docked));

    const int inPanel = Open(kKindTree, kDocked);
    const int plain = Open(kKindTree, kDocked);
    const int tabbed = Open(kKindList);
    // Only this pane is put under the panel. The other docked view keeps a pane without one, and
    // the tabbed view has no pane, so each refusal below has its own cause.
    static_cast<CTestDockPane*>(dock->FindPaneOf(inPanel))->SetContainer(&panel);
    dock->ClearLog();
    EXPECT_TRUE(HideAutoHiddenPane(*manager, inPanel));
    EXPECT_FALSE(HideAutoHiddenPane(*manager, plain));
    EXPECT_FALSE(HideAutoHiddenPane(*manager, tabbed));  // no pane
    EXPECT_EQ(dock->Log(), (std::vector<std::wstring>{L"HidePane 1"}));

    CTestCommandBars noBars;
    // This manager was given no dock container, so there is nowhere to look for a pane and the
    // answer is false.
    CAppViewManager withoutDock(&noBars);
    EXPECT_FALSE(HideAutoHiddenPane(withoutDock, 1));
}
