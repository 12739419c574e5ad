// The editing commands of the main window over a real catalogue: the items' texts on the
// clipboard, moving with a partial failure, select all through the views' item interface,
// the category assignment (cancelled, failed), a new web link and descriptions from aliases.

#include "CatalogCommandsFixture.h"

#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/shell/edit/CClipboardBackendQtImpl.h"
#include "app/shell/edit/CCmdCtrlEdit.h"
#include "app/shell/edit/VQEditCommandSeams.h"
#include "app/shell/views/CAppViewPlaceholderImpl.h"
#include "app/shell/views/VQAppViewFactories.h"
#include "app/views/CAppViewISI.h"
#include "app/shell/tests/ItemSelection.h"
#include "core/desktop/CClipboardHlpr.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISNameHelpers.h"
#include "model/helpers/ISTreeHelpers.h"
#include "uifw/mvc/CObserverI.h"
#include "uifw/routing/VQCommandState.h"
#include "uifw/views/CAppViewManager.h"

#include <QClipboard>
#include <QGuiApplication>

#include <thread>

namespace {

// A view that shows items: it records what the commands ask of it.
class CItemViewDouble : public CAppViewPlaceholderImpl, public CAppViewISI {
public:
    CItemViewDouble(int viewId, bool canSelectAll) : CAppViewPlaceholderImpl(viewId, false, 0), m_canSelectAll(canSelectAll) {}

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override
    {
        if (iid == CAppViewISI::GetIID()) {
            // The caller gets a void pointer and casts it back to CAppViewISI, so it must point at
            // exactly that base. With two base classes the addresses can differ, hence the cast
            // down to the full class first and then up. The result shares ownership of the view.
            out = std::static_pointer_cast<CAppViewISI>(std::static_pointer_cast<CItemViewDouble>(shared_from_this()));
            return true;
        }
        return CAppViewPlaceholderImpl::QueryInterface(iid, out);
    }
    bool CanSelectAll() override { return m_canSelectAll; }
    bool EditItemLabel(const CVQISPtr& item) override
    {
        edited.push_back(item);
        return true;
    }
    void SelectAll() override { ++selectAlls; }
    // The selection queries report nothing, so the items the commands work on have to come from
    // the fixture's own view, which Select fills.
    bool SelectItems(const SISKeyArray&) override { return false; }
    bool GetSelection(SISKey&, SISKeyArray&) override { return false; }
    bool GetFocusedIS(SISKey&) override { return false; }

    int selectAlls = 0;
    std::vector<CVQISPtr> edited;

private:
    bool m_canSelectAll;
};

// Keeps each view it makes, in order of creation, so a test can tell views of the same id apart:
// views[0] is the oldest. The shared pointers also keep them alive for the checks, whatever the
// manager does with them.
class CItemViewFactory : public RKUIMFC::CAppViewFactoryI {
public:
    explicit CItemViewFactory(bool canSelectAll) : m_canSelectAll(canSelectAll) {}
    void CreateView(CHostWndI* parent, int viewId, RKUIMFC::CAppViewPtr& view, std::shared_ptr<CHostWndI>& window) override
    {
        auto made = std::make_shared<CItemViewDouble>(viewId, m_canSelectAll);
        window = made->CreateWnd(parent, {});
        view = made;
        views.push_back(made);
    }
    std::vector<std::shared_ptr<CItemViewDouble>> views;

private:
    bool m_canSelectAll;
};

class CObserverDouble : public RKMVC::CObserverI {
public:
    void Update(RKMVC::CSubjectI*, int hint, RKMVC::CMessageI* message) override
    {
        // Other kinds of message are passed over. The keys are stored by value, so they can be
        // read after the message is gone.
        if (auto* added = dynamic_cast<CVQMVCMsgISAddedImpl*>(message))
            addedKeys.push_back({hint, added->GetISRefs()});
    }
    std::vector<std::pair<int, SISKeyArray>> addedKeys;
};

class EditCommandsTest : public CatalogCommandsTest {
protected:
    // The base class has to set up first, as it provides the environment in which the catalogue is
    // opened. The tests rely on the order of folders: index 0 is "Folder 0", and so on up to 2.
    void SetUp() override
    {
        CatalogCommandsTest::SetUp();
        CClipboardHlpr::SetBackend(std::make_shared<CClipboardBackendQtImpl>());
        ASSERT_EQ(OpenCatalogUI(Env(), MakeCatalogFile("edit.vqdb", 3), true, {}), S_OK);
        CVQISPtr root;
        ASSERT_EQ(Open()->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
        const CVQISColExPtr children = GetISChildrenCol(root);
        ASSERT_TRUE(children);
        for (const CVQISPtr& folder : *children)
            folders.push_back(folder);
        ASSERT_EQ(folders.size(), 3u);
    }

    void TearDown() override
    {
        // Undone in the reverse order of SetUp, so the backend goes before the base class takes
        // down the rest.
        CClipboardHlpr::SetBackend(nullptr);
        CatalogCommandsTest::TearDown();
    }

    static SISKey KeyOf(const CVQISPtr& item) { return qbtest::ItemKey(item); }
    void Select(const std::vector<CVQISPtr>& items) { qbtest::SelectItems(*view, items); }

    // Only asks for the state, through the frame's command routing, and runs nothing.
    bool Enabled(UINT id) { return QueryCommandState(*frame, id).enabled; }
    // A reference to the frame's own seams, so a function assigned here takes effect with the next
    // query or command. The move and category commands stay disabled until theirs is set.
    SEditCommandSeams& Seams() { return frame->GetEditSeams(); }

    std::vector<CVQISPtr> folders;
};

TEST_F(EditCommandsTest, TheClipboardGetsTheNonEmptyTextsJoinedByLineFeeds)
{
    Select({});
    EXPECT_FALSE(Enabled(CCmdCtrlEdit::kCmdCopyAlias));
    CVQISPtr link;
    ASSERT_EQ(CreateWebLinkIS(L"https://a.example/", std::nullopt, folders[0], &link), S_OK);
    SetISAlias(folders[1], L"");
    // The alias and this attribute are both emptied, so the folder has no text left to contribute.
    SetISStringAttr(folders[1], L"SDARPart", std::wstring());
    Select({folders[0], folders[1], link, folders[2]});
    ASSERT_TRUE(Enabled(CCmdCtrlEdit::kCmdCopyAlias));
    // A known text beforehand, so a command that copies nothing cannot pass on leftovers of an
    // earlier test.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    Command(CCmdCtrlEdit::kCmdCopyAlias);
    // The emptied alias is left out; no line feed after the last.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdWString(), L"Folder 0\na.example\nFolder 2");
}

TEST_F(EditCommandsTest, APartialMoveMovesWhatItCanAndWarnsOnce)
{
    EXPECT_FALSE(Enabled(CCmdCtrlEdit::kCmdMove)); // no move dialog yet
    int shown = 0;
    // Plays the user's choice in the move dialog. It must be asked once for the whole selection
    // and not once for each item.
    Seams().chooseMoveTarget = [&](QWidget*, const std::shared_ptr<CVQCatalog>& catalog, const CVQISColExPtr& items) {
        ++shown;
        EXPECT_EQ(catalog, Open());
        EXPECT_EQ(items->GetCount(), 3u);
        return folders[2];
    };
    // The target itself cannot go below itself.
    Select({folders[0], folders[2], folders[1]});
    ASSERT_TRUE(Enabled(CCmdCtrlEdit::kCmdMove));
    Command(CCmdCtrlEdit::kCmdMove);
    EXPECT_EQ(shown, 1);
    // One box for the whole move. The target stands in the middle of the selection, so "Folder 1"
    // arriving below it shows that a failed item does not stop those after it.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(Res(7129)), std::wstring::npos);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
    const CVQISColExPtr moved = GetISChildrenCol(folders[2]);
    ASSERT_EQ(moved->GetCount(), 2u);
    EXPECT_EQ(GetISDisplayName(moved->GetAt(0)), L"Folder 0");
    EXPECT_EQ(GetISDisplayName(moved->GetAt(1)), L"Folder 1");

    // The root cannot be moved: the command is off.
    CVQISPtr root;
    ASSERT_EQ(Open()->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
    // One item that cannot be moved is enough to disable the command, although the other could be
    // moved alone.
    Select({folders[0], root});
    EXPECT_FALSE(Enabled(CCmdCtrlEdit::kCmdMove));
}

TEST_F(EditCommandsTest, SelectAllReachesTheActiveViewElseTheFirstThatCanAndActivatesIt)
{
    Command(CCmdCtrlEdit::kCmdSelectAll); // no item view open: nothing happens
    const auto manager = engine->GetViewManager();
    auto can = std::make_shared<CItemViewFactory>(true);
    auto cannot = std::make_shared<CItemViewFactory>(false);
    manager->RegisterFactory(kAppViewCatOverview, can);
    manager->RegisterFactory(kAppViewTest, cannot);
    // The records keep the most recent first: the view that cannot, then the second that can.
    ASSERT_TRUE(manager->OpenView(kAppViewCatOverview, 3, 0));
    // Opening the same id again makes a second view and does not bring back the first, as the
    // count of two below confirms.
    ASSERT_TRUE(manager->OpenView(kAppViewCatOverview, 3, 0));
    ASSERT_TRUE(manager->OpenView(kAppViewTest, 3, 0));
    Command(CCmdCtrlEdit::kCmdSelectAll);
    ASSERT_EQ(can->views.size(), 2u);
    // The view opened last is active but cannot select all, so the search goes back through the
    // records and meets the newer of the two overviews first.
    EXPECT_EQ(can->views[1]->selectAlls, 1);
    EXPECT_EQ(can->views[0]->selectAlls, 0);
    EXPECT_EQ(cannot->views[0]->selectAlls, 0);
    // The view selected in becomes the active one: what the user sees selected is what the
    // next command acts on.
    RKUIMFC::CAppViewPtr active;
    ASSERT_TRUE(manager->GetActiveView(active));
    EXPECT_EQ(active, can->views[1]);
    // The active view that can select all is the one that does.
    manager->SetActiveView(can->views[0]);
    Command(CCmdCtrlEdit::kCmdSelectAll);
    EXPECT_EQ(can->views[0]->selectAlls, 1);
    // Still 1 from the first run: the command acts on one view and not on all that could.
    EXPECT_EQ(can->views[1]->selectAlls, 1);

    // Rename goes to the active view with the focused item.
    Select({});
    EXPECT_FALSE(Enabled(CCmdCtrlEdit::kCmdRename)); // nothing selected
    Select({folders[1]});
    // This view refuses select all but still takes the rename, so the two abilities are asked for
    // separately. It reports no focused item itself; the item comes from the selection made above.
    manager->SetActiveView(cannot->views[0]);
    ASSERT_TRUE(Enabled(CCmdCtrlEdit::kCmdRename));
    Command(CCmdCtrlEdit::kCmdRename);
    ASSERT_EQ(cannot->views[0]->edited.size(), 1u);
    // Compared by id, because the command need not hand over the very same object.
    EXPECT_EQ(cannot->views[0]->edited[0]->GetID(), folders[1]->GetID());
}

TEST_F(EditCommandsTest, CategoryAssignmentCancelledDoesNothingAndAFailureIsShown)
{
    Select({folders[0]});
    EXPECT_FALSE(Enabled(CCmdCtrlEdit::kCmdCategories));
    std::wstring caption;
    std::size_t count = 0;
    // The answer of the category dialog: left empty it means cancelled, otherwise it is the work
    // to carry out. The seam captures it by reference, so assigning a new function changes what
    // the next command gets.
    std::function<HRESULT()> apply;
    Seams().assignCategories = [&](QWidget*, const std::shared_ptr<CVQCatalog>&, const CVQISColExPtr& items,
                                   const std::wstring& text) {
        count = items->GetCount();
        caption = text;
        return apply;
    };
    ASSERT_TRUE(Enabled(CCmdCtrlEdit::kCmdCategories));
    Command(CCmdCtrlEdit::kCmdCategories); // cancelled: no worker, no box
    EXPECT_EQ(caption, Res(707) + L" Folder 0");
    EXPECT_EQ(count, 1u);
    EXPECT_TRUE(boxes.empty());

    // A default id belongs to no thread. The two checks after the command therefore show that the
    // work ran at all, and that it ran on a thread other than this one.
    std::thread::id worker;
    // The return type has to be written out: a lambda that only throws would otherwise return void
    // and not fit the function type. The exception leaves the worker thread and must still reach
    // the message box, with its own text beside the general one.
    apply = [&]() -> HRESULT {
        worker = std::this_thread::get_id();
        throw CVQError(E_ACCESSDENIED, L"The category table is locked.");
    };
    Command(CCmdCtrlEdit::kCmdCategories);
    EXPECT_NE(worker, std::thread::id());
    EXPECT_NE(worker, std::this_thread::get_id());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(Res(7131)), std::wstring::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find(L"The category table is locked."), std::wstring::npos) << boxes[0].text;

    Select({folders[0], folders[1]});
    apply = [] { return S_OK; };
    Command(CCmdCtrlEdit::kCmdCategories);
    // With several items the caption is a text of its own and names none of them, unlike the
    // single item above, whose name follows the text.
    EXPECT_EQ(caption, Res(708));
    EXPECT_EQ(count, 2u);
    // The one box is still that of the failure before, so success shows none.
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(EditCommandsTest, ANewWebLinkGoesBelowTheCurrentFolderAndIsAnnounced)
{
    view->SetCurrentIS(folders[1], 0, 0);
    Seams().editWebLink = [](QWidget*, SWebLinkInput& input) {
        input = {L"www.b.example", L"", L"A description"};
        return true;
    };
    ASSERT_TRUE(Enabled(CCmdCtrlEdit::kCmdNewWebLink));
    // The observer lives on the stack and the view outlives it, so it must be detached before the
    // test ends. An assertion that returns early must not stand between Attach and Detach.
    CObserverDouble observer;
    view->Attach(&observer);
    Command(CCmdCtrlEdit::kCmdNewWebLink);
    view->Detach(&observer);
    const CVQISColExPtr children = GetISChildrenCol(folders[1]);
    ASSERT_EQ(children->GetCount(), 1u);
    // An empty name keeps the alias the link got from its address.
    EXPECT_EQ(GetISDisplayName(children->GetAt(0)), L"www.b.example");
    EXPECT_EQ(GetISStringAttr(children->GetAt(0), L"SDADesc"), L"A description");
    ASSERT_EQ(observer.addedKeys.size(), 1u);
    // One message with exactly one key, that of the new link. The hint stored beside it is not
    // checked.
    EXPECT_EQ(observer.addedKeys[0].second, SISKeyArray{KeyOf(children->GetAt(0))});

    // A web link is no folder: nothing can be made below it.
    view->SetCurrentIS(children->GetAt(0), 0, 0);
    EXPECT_FALSE(Enabled(CCmdCtrlEdit::kCmdNewWebLink));
}

TEST_F(EditCommandsTest, DescriptionsComeFromTheAliases)
{
    Select({folders[0], folders[2]});
    std::wstring sample;
    // Receives the alias of the first selected item as a sample and returns the rule, which the
    // command then applies to each selected item: "Folder 2" becomes "<Folder 2>".
    Seams().descriptionFromAlias = [&](QWidget*, const std::wstring& text) {
        sample = text;
        return std::function<std::wstring(const std::wstring&)>([](const std::wstring& name) { return L"<" + name + L">"; });
    };
    Command(CCmdCtrlEdit::kCmdDescFromAlias);
    EXPECT_EQ(sample, L"Folder 0");
    EXPECT_EQ(GetISStringAttr(folders[0], L"SDADesc"), L"<Folder 0>");
    EXPECT_EQ(GetISStringAttr(folders[2], L"SDADesc"), L"<Folder 2>");
    // This folder was not selected, so it must not get a description.
    EXPECT_EQ(GetISStringAttr(folders[1], L"SDADesc"), L"");
}

} // namespace
