#include "app/shell/tests/ShellCommandsFixture.h"

#include "testsupport/catalog/LendingModuleDoubles.h"

#include "app/events/VQAppCoreEvents.h"
#include "app/views/CAppViewISBkmFolderI.h"

namespace {

// Counts the selection events, and how many executor tasks were still waiting at each.
class CSelectionEvents : public CVQEvent<VQAppCore::CEvtISViewSelChanged>::CVQEvtHandler {
public:
    explicit CSelectionEvents(const CGuiExecutorManualImpl& executor) : m_executor(executor) {}
    bool OnEvent(const VQAppCore::CEvtISViewSelChanged&, CVQCmdCallbackI*) override
    {
        ++fired;
        waitingAtLastEvent = m_executor.GetPendingCount();
        return true;
    }
    int fired = 0;
    std::size_t waitingAtLastEvent = 0;

private:
    const CGuiExecutorManualImpl& m_executor;
};

using ViewCommandsTest = ShellCommandsTest;

TEST_F(ViewCommandsTest, ABurstOfSelectionChangesFiresOneSelectionEventAfterItsLastMessage)
{
    const SISKeyArray folders = OpenWithFolders(2);
    CSelectionEvents events(*executor);
    struct Case {
        const char* what;
        int changes;
        int tasksAfter; // other work queued behind the burst
    };
    const Case cases[] = {
        {"one change alone fires at once", 1, 0},
        {"five changes in a row fire once", 5, 0},
        {"work queued behind the burst puts the event off, never drops it", 5, 3},
        {"one change before other work", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->SetSelection({}, {}, 0);
        executor->RunPending();
        events.fired = 0;
        for (int i = 0; i < c.changes; ++i) {
            const SISKey& key = folders[static_cast<std::size_t>(i) % folders.size()];
            view->SetSelection(key, SISKeyArray{key}, 0);
        }
        int othersRun = 0;
        for (int i = 0; i < c.tasksAfter; ++i)
            executor->Post([&othersRun] { ++othersRun; });
        EXPECT_EQ(executor->GetPendingCount(), static_cast<std::size_t>(c.changes + c.tasksAfter));
        EXPECT_EQ(events.fired, 0); // nothing before the messages arrive
        executor->RunPending();
        EXPECT_EQ(othersRun, c.tasksAfter);
        EXPECT_EQ(events.fired, 1);
        EXPECT_EQ(events.waitingAtLastEvent, 0u);
    }
}

TEST_F(ViewCommandsTest, ActivatingCommandsBringBackAClosedPaneAndShowingCommandsOpenATab)
{
    OpenWithFolders(1);
    RKUIMFC::CAppViewManager& manager = Manager();
    if (RKUIMFC::CAppViewPtr tree = FindAppViewByKind(manager, kAppViewCatTree))
        manager.CloseView(tree->GetId(), true);
    ASSERT_EQ(ViewsOfKind(kAppViewCatTree), 0u);
    ASSERT_EQ(ViewsOfKind(kAppViewScanLog), 0u);
    const std::size_t closed = manager.GetViewCount();

    Command(903); // the closed tree comes back, once
    EXPECT_EQ(manager.GetViewCount(), closed + 1);
    EXPECT_EQ(ViewsOfKind(kAppViewCatTree), 1u);
    Command(903);
    EXPECT_EQ(ViewsOfKind(kAppViewCatTree), 1u);
    const std::size_t views = manager.GetViewCount();
    const RKUIMFC::CAppViewPtr before = ActiveView();

    Command(910); // the scan log is made, as a tab with the command's id
    ASSERT_EQ(manager.GetViewCount(), views + 1);
    const RKUIMFC::CAppViewPtr log = FindAppViewByKind(manager, kAppViewScanLog);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->GetId(), 910);
    EXPECT_EQ(ActiveView(), log);
    std::size_t index = 0;
    ASSERT_TRUE(manager.FindViewIndex(910, index));
    EXPECT_EQ(manager.GetViewContainerState(index), RKUIMFC::kViewStateTabbed);

    // Back to the view before, then the open log is activated again, not made twice.
    Command(CCmdCtrlView::kCmdPreviousView);
    EXPECT_EQ(ActiveView(), before);
    Command(910);
    EXPECT_EQ(manager.GetViewCount(), views + 1);
    EXPECT_EQ(ActiveView(), log);

    // An open view of an activating command is brought up.
    Command(915);
    EXPECT_EQ(ActiveView(), FindAppViewByKind(manager, kAppViewCatList));
}

TEST_F(ViewCommandsTest, UpStopsAtTheRootAndBackAndForwardFollowTheHistory)
{
    const SISKeyArray folders = OpenWithFolders(2);
    const SISKey root = RootKey();
    ASSERT_EQ(view->GetCurrentISRef(), root);
    EXPECT_FALSE(State(CCmdCtrlView::kCmdUp).enabled);
    EXPECT_FALSE(State(CCmdCtrlView::kCmdBack).enabled);
    EXPECT_FALSE(State(CCmdCtrlView::kCmdForward).enabled);
    Command(CCmdCtrlView::kCmdUp);
    EXPECT_EQ(view->GetCurrentISRef(), root);

    MakeCurrent(folders[0]); // history: root, folder 0
    EXPECT_TRUE(State(CCmdCtrlView::kCmdUp).enabled);
    EXPECT_TRUE(State(CCmdCtrlView::kCmdBack).enabled);
    EXPECT_FALSE(State(CCmdCtrlView::kCmdForward).enabled);

    Command(CCmdCtrlView::kCmdUp); // history: root, folder 0, root
    EXPECT_EQ(view->GetCurrentISRef(), root);
    EXPECT_FALSE(State(CCmdCtrlView::kCmdUp).enabled);

    Command(CCmdCtrlView::kCmdBack);
    EXPECT_EQ(view->GetCurrentISRef(), folders[0]);
    EXPECT_TRUE(State(CCmdCtrlView::kCmdForward).enabled);
    Command(CCmdCtrlView::kCmdBack);
    EXPECT_EQ(view->GetCurrentISRef(), root);
    EXPECT_FALSE(State(CCmdCtrlView::kCmdBack).enabled);
    Command(CCmdCtrlView::kCmdBack); // nothing further back
    EXPECT_EQ(view->GetCurrentISRef(), root);

    Command(CCmdCtrlView::kCmdForward);
    EXPECT_EQ(view->GetCurrentISRef(), folders[0]);
    // Going elsewhere drops the forward part.
    MakeCurrent(folders[1]);
    EXPECT_FALSE(State(CCmdCtrlView::kCmdForward).enabled);
}

TEST_F(ViewCommandsTest, NewCatalogueListOpensAnotherListAtTheRootOnlyWithACatalogue)
{
    const std::size_t none = Manager().GetViewCount();
    Command(CCmdCtrlView::kCmdNewCatalogList);
    EXPECT_EQ(Manager().GetViewCount(), none);

    const SISKeyArray folders = OpenWithFolders(1);
    MakeCurrent(folders[0]);
    const std::size_t lists = ViewsOfKind(kAppViewCatList);
    ASSERT_GE(lists, 1u);
    Command(CCmdCtrlView::kCmdNewCatalogList);
    EXPECT_EQ(ViewsOfKind(kAppViewCatList), lists + 1);
    EXPECT_EQ(ActiveView(), FindAppViewByKind(Manager(), kAppViewCatList));
    EXPECT_EQ(view->GetCurrentISRef(), RootKey());
    SISKey focused;
    SISKeyArray selected;
    ASSERT_TRUE(view->GetSelection(&focused, &selected));
    EXPECT_EQ(selected, SISKeyArray{RootKey()});
}

// The inventory and persons views need their lending module in the open catalogue: without
// it their commands are off (their views could only fail).
TEST_F(ViewCommandsTest, LendingViewCommandsNeedTheirModuleInTheOpenCatalogue)
{
    constexpr UINT kInventory = 922;
    constexpr UINT kPersons = 923;
    const auto enabled = [this] { return std::pair{State(kInventory).enabled, State(kPersons).enabled}; };
    EXPECT_EQ(enabled(), std::pair(false, false)) << "no catalogue";
    OpenWithFolders(1);
    EXPECT_EQ(enabled(), std::pair(false, false)) << "no lending module";

    auto inventory = std::make_shared<CInventoryModuleDouble>();
    inventory->answersInterface = false;
    {
        ScopedModuleOf factory(GUID_CM_Inventory, inventory);
        ASSERT_EQ(catalog->GetCatalog()->LoadModule(GUID_CM_Inventory), S_OK);
    }
    EXPECT_EQ(enabled(), std::pair(false, false)) << "a module without its interface";
    inventory->answersInterface = true;
    EXPECT_EQ(enabled(), std::pair(true, false));
    {
        ScopedModuleOf factory(GUID_CM_Persons, std::make_shared<CPersonsModuleDouble>());
        ASSERT_EQ(catalog->GetCatalog()->LoadModule(GUID_CM_Persons), S_OK);
    }
    EXPECT_EQ(enabled(), std::pair(true, true));
}

TEST_F(ViewCommandsTest, LocateNeedsItsSeamAndAFocusedItemInTheActiveView)
{
    const SISKeyArray folders = OpenWithFolders(1);
    std::vector<SISKey> located;
    const auto locate = [&](const SISKey& key) { located.push_back(key); };
    // The catalogue list lists no found items.
    frame->GetViewController().SetLocateIS(locate);
    EXPECT_FALSE(State(CCmdCtrlView::kCmdLocateInCatalog).enabled);

    RKUIMFC::CAppViewPtr results;
    ASSERT_TRUE(Manager().OpenView(kAppViewISSearchRes, RKUIMFC::kViewStateTabbed, 0, &results));
    ActivateAppView(Manager(), results, true);
    auto& found = *foundItems->views.back();
    EXPECT_FALSE(State(CCmdCtrlView::kCmdLocateInCatalog).enabled); // no focused item
    Command(CCmdCtrlView::kCmdLocateInCatalog);
    EXPECT_TRUE(located.empty());

    found.focused = folders[0];
    EXPECT_TRUE(State(CCmdCtrlView::kCmdLocateInCatalog).enabled);
    Command(CCmdCtrlView::kCmdLocateInCatalog);
    EXPECT_EQ(located, std::vector<SISKey>{folders[0]});

    // Without the locating the command stays off.
    frame->GetViewController().SetLocateIS({});
    EXPECT_FALSE(State(CCmdCtrlView::kCmdLocateInCatalog).enabled);
}

} // namespace

namespace {

// A view of the open catalogue that cannot be bound to it.
class CUnbindableViewDouble : public CAppViewPlaceholderImpl {
public:
    explicit CUnbindableViewDouble(int viewId) : CAppViewPlaceholderImpl(viewId, true, 0) {}
    HRESULT Initialise(const std::shared_ptr<CVQCatalog>&) override { return E_ACCESSDENIED; }
};

} // namespace

// The view helpers find views by id, tell the active one, and make new views bound to the
// catalogue under fresh ids; a view that cannot be bound is closed again and the caller
// gets false and nothing.
TEST_F(ViewCommandsTest, ViewHelpersFindTellAndMakeBoundViews)
{
    OpenWithFolders(1);
    RKUIMFC::CAppViewManager& manager = Manager();
    const std::shared_ptr<CVQCatalog> open = catalog->GetCatalog();
    ASSERT_NE(open, nullptr);

    RKUIMFC::CAppViewPtr made;
    int madeId = 0;
    ASSERT_TRUE(CreateAppView(manager, open, kAppViewCatTree, made, &madeId));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetId(), madeId);
    EXPECT_NE(madeId, 0);
    EXPECT_EQ(std::dynamic_pointer_cast<CAppViewPlaceholderImpl>(made)->GetCatalog(), open);
    EXPECT_EQ(FindAppViewByID(manager, madeId), made);
    EXPECT_EQ(FindAppViewByID(manager, 77777), nullptr);

    EXPECT_FALSE(IsCurrentAppView(manager, nullptr));
    RKUIMFC::CAppViewPtr second;
    ASSERT_TRUE(CreateAppView(manager, open, kAppViewCatTree, second));
    EXPECT_NE(second->GetId(), madeId); // never reused, always a new one
    ActivateAppView(manager, made, false);
    EXPECT_TRUE(IsCurrentAppView(manager, made));
    EXPECT_FALSE(IsCurrentAppView(manager, second));
    ActivateAppView(manager, second, false);
    EXPECT_TRUE(IsCurrentAppView(manager, second));
    EXPECT_FALSE(IsCurrentAppView(manager, made));

    auto unbindable = std::make_shared<CViewDoubleFactory<CUnbindableViewDouble>>();
    manager.RegisterFactory(kAppViewTest, unbindable);
    const std::size_t views = manager.GetViewCount();
    RKUIMFC::CAppViewPtr failed = made;
    int failedId = -5;
    EXPECT_FALSE(CreateAppView(manager, open, kAppViewTest, failed, &failedId));
    EXPECT_EQ(failed, made);
    EXPECT_EQ(failedId, -5);
    ASSERT_EQ(unbindable->views.size(), 1u);
    EXPECT_EQ(manager.GetViewCount(), views); // closed again, no empty tab left
    EXPECT_EQ(FindAppViewByID(manager, unbindable->views[0]->GetId()), nullptr);
    EXPECT_THROW(CreateAppView(manager, kAppViewTest, 0), CVQError);
    EXPECT_EQ(manager.GetViewCount(), views);
    // A kind without a factory makes nothing.
    EXPECT_FALSE(CreateAppView(manager, open, 13, failed));

    // The casts answer nothing for no view, and for a view without the interface.
    EXPECT_EQ(QueryAppViewISBkmFolderI(nullptr), nullptr);
    EXPECT_EQ(QueryAppViewISI(nullptr), nullptr);
    EXPECT_EQ(QueryVQAppViewI(nullptr), nullptr);
    EXPECT_EQ(QueryAppViewISBkmFolderI(made), nullptr);
    EXPECT_NE(QueryVQAppViewI(made), nullptr);
}
