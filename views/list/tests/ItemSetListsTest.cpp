// The lists of given items on the small catalogue: the bookmark-folder list re-reads its
// folder's members when the folder says they changed, keeping the position; the results
// list shows the keys it is handed; both drop deleted items without reading anything again.

#include "views/list/lists/CAppViewISBkmFolderImpl.h"
#include "views/list/lists/CAppViewISSearchResLImpl.h"
#include "views/list/tests/ListTestCatalog.h"
#include "views/list/tests/TestUIOperations.h"

#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "catalog/bookmarks/CCatModuleI.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"
#include "views/list/bar/CISListViewBarCtrl.h"

#include <QWidget>

using namespace QBUI;

namespace {

// Fixture for lists whose items are given rather than found by folder. It opens the small
// catalogue, gets the bookmark module and remembers the id of its root folder. Views are built
// through Make and kept in one place until TearDown. Messages are handed straight to Update, so
// each test decides exactly what a list hears.
class ItemSetListsTest : public ListTestCatalog {
protected:
    void SetUp() override
    {
        ListTestCatalog::SetUp();
        OpenSmall();
        CVQCatModulePtr module;
        ASSERT_TRUE(Catalog()->GetModule(GUID_CM_ISBkmFolders, &module));
        // The catalogue returns its modules by a general type; the bookmark functions have to be
        // asked for as an interface of that module.
        bookmarks = VQQueryInterface<VQBkmFolders::CCatModuleI>(module, IID_VQBkmFoldersCatModuleI);
        ASSERT_NE(bookmarks, nullptr);
        CVQISPtr root;
        ASSERT_EQ(bookmarks->GetRootFolder(root), S_OK);
        folderId = root->GetID();
        env.operations = ui.operations;
        parent.resize(640, 300);
    }
    void TearDown() override
    {
        // Each view is released while its host window still exists, and all of them before the
        // base fixture takes the catalogue down.
        for (auto& [view, host] : made) {
            view->Release();
            host.reset();
        }
        made.clear();
        ListTestCatalog::TearDown();
    }

    template <class TView>
    std::shared_ptr<TView> Make()
    {
        // Gives every view of a test its own number: 20 for the first, 21 for the second, and so
        // on.
        auto view = std::make_shared<TView>(static_cast<int>(made.size()) + 20, env);
        std::shared_ptr<CHostWndI> host = view->CreateWnd(&parentHost, 0);
        view->OnCreated();
        QBUI::CWidgetHostWnd::WidgetOf(host.get())->setGeometry(0, 0, 640, 300);
        // Kept together with its host, so TearDown can release the pair even when the test stops
        // early.
        made.emplace_back(view, host);
        return view;
    }
    void AddMembers(const SISKeyArray& keys)
    {
        std::vector<ULONGLONG> ids;
        for (const SISKey& key : keys)
            ids.push_back(static_cast<ULONGLONG>(key.id));
        // A fatal check inside a helper only leaves the helper; the calling test is marked as
        // failed but runs on.
        ASSERT_EQ(bookmarks->AddItems(folderId, ids), S_OK);
    }
    // The keys as the display shows them, from top to bottom. This overload hides the base
    // fixture's Rows(), which makes bare row data without a view.
    static SISKeyArray Rows(CAppViewCatListBaseImpl& view)
    {
        SISKeyArray keys;
        SISKey key;
        for (unsigned row = 0; row < view.GetRowCount(); ++row)
            if (view.GetCurrentDisplay()->GetItemKeyAt(static_cast<int>(row), key))
                keys.push_back(key);
        return keys;
    }
    static SISKey Focused(CAppViewCatListBaseImpl& view)
    {
        SISKey key;
        // A list without a focused row gives a default key, so a comparison with a real item fails
        // instead of reading a leftover value.
        return view.GetFocusedIS(key) ? key : SISKey();
    }

    STestUIOperations ui;
    SCatListViewEnv env;
    QWidget parent;
    // Takes the address of parent and therefore has to be declared after it.
    QBUI::CWidgetHostWnd parentHost{&parent, false};
    std::vector<std::pair<std::shared_ptr<CAppViewCatListBaseImpl>, std::shared_ptr<CHostWndI>>> made;
    std::shared_ptr<VQBkmFolders::CCatModuleI> bookmarks;
    ULONGLONG folderId = 0;
};

TEST_F(ItemSetListsTest, TheBookmarkListShowsNothingBeforeItIsBoundThenTheRootFolder)
{
    AddMembers({ids.song, ids.photo, ids.clip});
    const auto view = Make<CAppViewISBkmFolderImpl>();
    // A folder asked for before the view is bound to a catalogue is dropped: id, rows and title
    // stay empty. The binding itself then shows the root folder.
    view->ShowFolder(folderId, false);
    EXPECT_EQ(view->GetFolderID(), 0u);
    EXPECT_EQ(view->GetRowCount(), 0u);
    EXPECT_TRUE(view->GetViewBar()->GetTitle().isEmpty());

    ASSERT_EQ(view->Initialise(Catalog()), S_OK);
    EXPECT_EQ(view->GetFolderID(), folderId);
    // The members were added as song, photo, clip, but the list shows them by name and puts the
    // focus on the first row.
    EXPECT_EQ(Rows(*view), (SISKeyArray{ids.clip, ids.photo, ids.song}));
    EXPECT_EQ(Focused(*view), ids.clip);
    EXPECT_EQ(view->GetViewBar()->GetSubtitle().toStdWString(), L"Items: 3");
    parent.show();
    qbtest::SaveScreenshot(&parent, "bookmark_folder_list");
}

// A change of the folder's members comes as a record of the folder item with detail bit 1;
// it may follow records of members in the same message. The list reads the members again
// and keeps the selected position; a message without that record only redraws.
TEST_F(ItemSetListsTest, AMembershipChangeKeepsThePositionAlsoAfterAMemberChange)
{
    const SISKey folderKey(static_cast<LONGLONG>(folderId), 0);
    struct SCase {
        const char* what;
        SISChangeRecords records;
        bool reread;
    };
    // Each record is a key, a second value and the detail bits. Reading again takes both the
    // folder's key and bit 1: the fourth case has the key without the bit, the last has the bit on
    // a photo.
    const SCase cases[] = {
        {"the folder's record alone", {{folderKey, 0, 1}}, true},
        {"after a member's change", {{ids.photo, 4, 0}, {folderKey, 0, 1}}, true},
        {"after a record of an item not listed", {{ids.readme, 4, 0}, {folderKey, 0, 1}}, true},
        {"the folder's record without the members bit", {{ids.photo, 4, 0}, {folderKey, 4, 0}}, false},
        {"a member's record only", {{ids.photo, 0, 1}}, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one folder, so it is emptied first. Items that are not members at that
        // moment, as in the first case, still give S_OK.
        ASSERT_EQ(bookmarks->RemoveItems(folderId, {static_cast<ULONGLONG>(ids.song.id), static_cast<ULONGLONG>(ids.photo.id),
                                                    static_cast<ULONGLONG>(ids.clip.id), static_cast<ULONGLONG>(ids.track.id)}),
                  S_OK);
        AddMembers({ids.song, ids.photo, ids.clip});
        const auto view = Make<CAppViewISBkmFolderImpl>();
        ASSERT_EQ(view->Initialise(Catalog()), S_OK);
        ASSERT_TRUE(view->SelectItem(ids.photo, true));
        // Added behind the view's back, after it has read the folder. The fourth row can only
        // appear if the message makes the list read again, so the row count tells the two outcomes
        // apart.
        AddMembers({ids.track});
        CVQMVCMsgISChangedImpl message(c.records);
        view->Update(nullptr, 0, &message);
        EXPECT_EQ(Rows(*view).size(), c.reread ? 4u : 3u);
        // The photo is the second row by name both before and after the track joins at the end, so
        // item and position agree.
        EXPECT_EQ(Focused(*view), ids.photo);
    }
}

TEST_F(ItemSetListsTest, DeletedItemsLeaveBothListsWithoutTheFolderBeingReadAgain)
{
    AddMembers({ids.song, ids.photo, ids.clip});
    const auto bookmarkList = Make<CAppViewISBkmFolderImpl>();
    ASSERT_EQ(bookmarkList->Initialise(Catalog()), S_OK);
    const auto results = Make<CAppViewISSearchResLImpl>();
    ASSERT_EQ(results->Initialise(Catalog()), S_OK);
    // Binding the results list shows nothing by itself; its title already counts the items, and
    // ShowResults fills it.
    EXPECT_EQ(results->GetRowCount(), 0u);
    EXPECT_EQ(results->GetViewBar()->GetTitle().toStdWString(), L"Found items: 0");
    results->ShowResults({ids.readme, ids.song, ids.photo});
    // The keys handed over are put in order by name too, and the first row takes the focus.
    EXPECT_EQ(Rows(*results), (SISKeyArray{ids.photo, ids.readme, ids.song}));
    EXPECT_EQ(Focused(*results), ids.photo);
    EXPECT_EQ(results->GetViewBar()->GetTitle().toStdWString(), L"Found items: 3");

    // The items stay stored and members: only the message says they are gone.
    CVQMVCMsgISDeletedImpl message(SISKeyArray{ids.photo});
    bookmarkList->Update(nullptr, 0, &message);
    results->Update(nullptr, 0, &message);
    // The photo is still a member of the folder, so reading it again would have brought the row
    // back. Its absence shows that the list only dropped the row named in the message.
    EXPECT_EQ(Rows(*bookmarkList), (SISKeyArray{ids.clip, ids.song}));
    EXPECT_EQ(Rows(*results), (SISKeyArray{ids.readme, ids.song}));
    // The title's count follows the removal without another call of ShowResults.
    EXPECT_EQ(results->GetViewBar()->GetTitle().toStdWString(), L"Found items: 2");
    parent.show();
    qbtest::SaveScreenshot(&parent, "search_results_list");
}

} // namespace
