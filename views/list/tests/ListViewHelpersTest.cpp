// Bringing up folder lists through the view manager on the small catalogue.

#include "views/list/helpers/VQListViewHelpers.h"
#include "views/list/lists/CAppViewCatListImpl.h"
#include "views/list/lists/CAppViewFactoryCatListImpl.h"
#include "views/list/tests/ListTestCatalog.h"
#include "views/list/tests/TestUIOperations.h"

#include "app/models/VQAppModels.h"
#include "app/shell/viewcmds/VQAppViewHelpers.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "catalog/catalog/CVQCatalog.h"
#include "testsupport/uifw/CTestCommandBars.h"
#include "testsupport/uifw/CTestViewContainer.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"

#include <QWidget>

using namespace QBUI;

namespace {

// Gives each test a view manager with one tab container, a factory for folder lists and the small
// catalogue, with "Media" as the current item. Lists that are handed no folder show that item.
class ListViewHelpersTest : public ListTestCatalog {
protected:
    void SetUp() override
    {
        ListTestCatalog::SetUp();
        manager->AddContainer(tabs);
        // The environment is put together when a list is created, from the fixture's members, so
        // lists can be created only while the fixture lives.
        manager->RegisterFactory(kAppViewCatList, std::make_shared<CAppViewFactoryCatListImpl>([this] {
            SCatListViewEnv env;
            env.viewManager = manager;
            env.operations = ui.operations;
            return env;
        }));
        OpenSmall();
        // Comes after OpenSmall, because the item is loaded from the open catalogue by an id set
        // there.
        models.view->SetCurrentIS(Load(ids.media), 0, 0);
    }
    void TearDown() override
    {
        // The views are released and closed before the base class takes the catalogue down. Views
        // of other kinds fail the query and are only closed.
        for (std::size_t i = 0; i < manager->GetViewCount(); ++i) {
            if (const CVQAppViewPtr view = QueryVQAppViewI(manager->GetViewAt(i)))
                view->Release();
        }
        manager->CloseAll();
        ListTestCatalog::TearDown();
    }

    std::shared_ptr<CAppViewCatListImpl> List(const RKUIMFC::CAppViewPtr& view) { return QueryAppViewCatListImpl(view); }
    SISKey Shown(const RKUIMFC::CAppViewPtr& view)
    {
        CVQISPtr folder;
        const auto list = List(view);
        // A view that is no folder list, or a list without a folder, yields an empty key.
        return list && list->GetFolder(folder) ? SISKey(static_cast<LONGLONG>(folder->GetID()), 0) : SISKey();
    }
    SISKeyArray Selected(const RKUIMFC::CAppViewPtr& view)
    {
        SISKey focused;
        SISKeyArray keys;
        // The result of the cast is used unchecked, so the view must be a folder list. The focused
        // key is not needed here.
        List(view)->GetSelection(focused, keys);
        return keys;
    }

    STestUIOperations ui;
    QWidget frame;
    // Points to the frame above and is pointed to by the container below. This order of
    // declaration keeps each alive for as long as it is used.
    QBUI::CWidgetHostWnd frameHost{&frame, false};
    CTestCommandBars bars;
    std::shared_ptr<RKUIMFC::CAppViewManager> manager = std::make_shared<RKUIMFC::CAppViewManager>(&bars);
    std::shared_ptr<CTestViewContainer> tabs =
        std::make_shared<CTestViewContainer>(1, std::set<int>{RKUIMFC::kViewStateTabbed}, &frameHost);
};

TEST_F(ListViewHelpersTest, TheFirstListIsReusedUnlessANewOneIsAskedFor)
{
    RKUIMFC::CAppViewPtr first;
    ASSERT_TRUE(OpenCatListViewForIS(*manager, Catalog(), false, Load(ids.albums), true, &first));
    ASSERT_NE(List(first), nullptr);
    // Made for the folder, the list shows it at once, its first row selected.
    EXPECT_EQ(Shown(first), ids.albums);
    EXPECT_EQ(manager->GetViewCount(), 1u);

    // The cases depend on their order, since lists are not closed between them. Starting from one
    // list, the count goes 1, 2, 2, 3.
    struct SCase {
        const char* label;
        bool forceNew;
        bool withItem;
        std::size_t views;
        bool reused;
    } cases[] = {
        {"reused", false, true, 1, true},
        {"forced new", true, true, 2, false},
        {"reused without an item", false, false, 2, true},
        {"forced new without an item", true, false, 3, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The first list in the manager's order shows "Media" with its second row selected.
        const RKUIMFC::CAppViewPtr front = FindAppViewByKind(*manager, kAppViewCatList);
        ASSERT_NE(List(front), nullptr);
        // The case before may have left another folder in this list, so each pass puts it back to
        // a known one.
        List(front)->SetPendingFolder(*Catalog()->GetCatalogGUID(), static_cast<ULONGLONG>(ids.media.id));
        List(front)->ShowPendingFolder();
        // With the second row selected, finding the first one selected afterwards proves that the
        // call changed the selection.
        ASSERT_TRUE(List(front)->SelectItem(ids.song, false));
        RKUIMFC::CAppViewPtr view;
        ASSERT_TRUE(OpenCatListViewForIS(*manager, Catalog(), c.forceNew, c.withItem ? Load(ids.albums) : nullptr, true,
                                         &view));
        EXPECT_EQ(manager->GetViewCount(), c.views);
        EXPECT_EQ(view == front, c.reused);
        if (c.reused) {
            // The first row is selected now; the folder opens on the next reload.
            EXPECT_EQ(Selected(view), SISKeyArray{ids.albums});
            EXPECT_EQ(Shown(view), ids.media);
            // Changing the current item sets off the reload. A list that was given "albums" opens
            // that folder; one that was given nothing follows the current item to the song.
            models.view->SetCurrentIS(Load(ids.song), 1, 0);
            EXPECT_EQ(Shown(view), c.withItem ? ids.albums : ids.song);
            // Back to "Media", which the next pass expects a new list without an item to show.
            models.view->SetCurrentIS(Load(ids.media), 1, 0);
        } else {
            // A new list without an item is handed nothing: it shows the current item.
            EXPECT_EQ(Shown(view), c.withItem ? ids.albums : ids.media);
        }
    }
}

TEST_F(ListViewHelpersTest, LocatingActivatesTheListAndAnswersItsItemView)
{
    CAppViewISPtr items;
    // No list is open yet, so one is made for the folder and becomes the active view.
    ASSERT_TRUE(LocateISInCatListView(*manager, Catalog(), false, Load(ids.albums), true, false, &items));
    ASSERT_NE(items, nullptr);
    RKUIMFC::CAppViewPtr active;
    ASSERT_TRUE(manager->GetActiveView(active));
    // The answer must be the item interface of the active view itself, not of another list.
    EXPECT_EQ(QueryAppViewISI(active), items);
    EXPECT_EQ(Shown(active), ids.albums);
}

TEST_F(ListViewHelpersTest, AListThatCannotBeBoundIsClosedAgainAndTheCallerGetsFalse)
{
    // Without the application's models a list cannot make its rows.
    ClearAppModels();
    RKUIMFC::CAppViewPtr view;
    // The checks up to the restoring line are EXPECTs, so a failure cannot skip it and leave the
    // models cleared.
    EXPECT_FALSE(OpenCatListViewForIS(*manager, Catalog(), true, Load(ids.albums), true, &view));
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(manager->GetViewCount(), 0u);
    CAppViewISPtr items;
    // Here reuse is allowed, but the failed list was closed, so there is none to reuse and making
    // one fails again.
    EXPECT_FALSE(LocateISInCatListView(*manager, Catalog(), false, Load(ids.albums), true, true, &items));
    EXPECT_EQ(items, nullptr);
    EXPECT_EQ(manager->GetViewCount(), 0u);
    // Puts the models back, as they were taken away outside the fixture and do not return by
    // themselves.
    SetAppModels({models.catalog, models.view, models.notes, models.preview});
}

TEST_F(ListViewHelpersTest, TheCastAnswersOnlyTheFolderList)
{
    EXPECT_EQ(QueryAppViewCatListImpl(nullptr), nullptr);
    RKUIMFC::CAppViewPtr view;
    ASSERT_TRUE(OpenCatListViewForIS(*manager, Catalog(), true, nullptr, false, &view));
    EXPECT_NE(QueryAppViewCatListImpl(view), nullptr);
    // The placeholder is made for the same kind of view, so the empty answer shows that the cast
    // goes by the actual class and not by the kind.
    const auto placeholder = MakeAppViewPlaceholderFactory(kAppViewCatList);
    RKUIMFC::CAppViewPtr other;
    std::shared_ptr<CHostWndI> wnd;
    placeholder->CreateView(&frameHost, 99, other, wnd);
    EXPECT_EQ(QueryAppViewCatListImpl(other), nullptr);
}

} // namespace
