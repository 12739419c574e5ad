// The report (187), move (140), bookmark-folder (218, 220, 221) and web-link (137, 213)
// commands in the running program on the demo catalogue: enabled by the dialogs the program
// installs, each run with its real dialog answered as a user would, and what it did to the
// catalogue; a link the desktop cannot open is told.
// And the frame's update pass over every command that runs one of the dialogs of this
// library: none stays disabled for want of its window.

#include "app/program/tests/ProgramTestFixture.h"

#include "app/commands/VQItemCommandTables.h"
#include "app/core/VQISRefHelpers.h"
#include "app/models/CVQAppModelCatalogImpl.h"
#include "app/models/CVQAppModelISViewImpl.h"
#include "app/models/VQAppModels.h"
#include "app/shell/engine/CVQUIEngine.h"
#include "app/shell/catalog/CCmdCtrlCatalog.h"
#include "app/shell/common/CCmdCtrlCmn.h"
#include "app/shell/edit/CCmdCtrlEdit.h"
#include "app/shell/frame/CMainFrame.h"
#include "app/shell/items/CCmdCtrlIS.h"
#include "app/views/CAppViewISBkmFolderI.h"
#include "catalog/bookmarks/CCatModuleI.h"
#include "catalog/catalog/CVQCatalog.h"
#include "catalog/module/CatalogGuids.h"
#include "dialogs/bookmarks/CVQDlgSelectISBkmFolder.h"
#include "dialogs/move/CVQDlgMoveIS.h"
#include "dialogs/report/CVQDlgGenerateReport.h"
#include "dialogs/weblinks/CVQDlgWLinkEdit.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISNameHelpers.h"
#include "model/helpers/ISTreeHelpers.h"
#include "catalog/vfolders/UserItems.h"
#include "platform/ui/commands/CCommandActions.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "scan/services/ItemCatalogModules.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ui/ModalDriver.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/views/CAppViewManager.h"
#include "uifw/widgets/combos/CComboBoxTree.h"
#include "uifw/routing/VQCommandState.h"
#include "uifw/widgets/tree/CGenTreeCtrlMFCImpl.h"
#include "views/nav/trees/CGenUITreeISImpl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Stands in for the window that would show a finished report: Present copies the written file into
// memory, so a test can search the text once the command has returned.
class RecordingPresenter : public ISReport::CReportPresenterI {
public:
    HRESULT Present(const std::wstring& htmlPath, const std::wstring& title, std::uintptr_t) override
    {
        // The file is read during the call, so the checks don't depend on it still being there
        // later. html is replaced by each call while titles grows by one, so titles.size() counts
        // the reports presented. A file that cannot be opened leaves html empty, and S_OK is
        // returned all the same.
        std::ifstream in{fs::path(htmlPath)};
        html.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        titles.push_back(title);
        return S_OK;
    }
    std::string html;
    std::vector<std::wstring> titles;
};

// Runs item commands on a copy of the demo catalogue. A test calls StartOnDemo, makes an item
// current and selected with Select, sets up a ModalDriver that answers the coming dialog, and
// sends the command with Command. It then reads the catalogue back. Message boxes don't stop the
// run: their texts gather in boxes, where a test can check them.
class ItemDialogCommandsTest : public ProgramTestFixture {
protected:
    void SetUp() override
    {
        ProgramTestFixture::SetUp();
        // The closing program's save question is answered No; other boxes are kept.
        QBUI::CTaskDialog::SetAutoAnswerHook([this](QMessageBox& box) {
            // Only TearDown sets closing, so a box that comes during the test itself takes the
            // path below and is recorded.
            if (closing) {
                // 7 is the Windows id of the No button (IDNO).
                QBUI::ClickTaskDialogButton(box, 7);
                return;
            }
            // Only the main text is kept, not the informative text. reject() then ends the box as
            // a cancel would, so the command that raised it can go on.
            boxes.push_back(box.text().toStdWString());
            box.reject();
        });
    }
    void TearDown() override
    {
        // Must be set before the base class stops the program, since the save question comes while
        // it closes.
        closing = true;
        ProgramTestFixture::TearDown();
        // The hook captures this fixture, so it is taken out before the fixture is destroyed, but
        // only after the program that may still ask has stopped.
        QBUI::CTaskDialog::SetAutoAnswerHook({});
    }
    // windows false: the program without its window libraries' seams.
    void StartOnDemo(bool windows = true)
    {
        SAppEnvironment env = ProgramEnv();
        // ProgramEnv has already called InstallProgramWindows, so the function is emptied
        // afterwards, and before the environment is moved into the program.
        if (!windows)
            env.installWindows = {};
        // The environment from ProgramEnv answers 0 without showing a dialog. Here the dialog
        // really runs its event loop, which gives the ModalDriver a live window to act on.
        env.runModal = [](QDialog& dialog) { return dialog.exec(); };
        // No size is passed, and a default QSize is not valid, so the helper neither resizes nor
        // shows the frame.
        frame = StartOnDemoCopy(std::move(env));
        ASSERT_NE(frame, nullptr);
        catalog = FindAppModel<CVQAppModelCatalogImpl>()->GetCatalog();
        ASSERT_NE(catalog, nullptr);
        view = FindAppModel<CVQAppModelISViewImpl>();
        ASSERT_EQ(catalog->GetISModule()->GetRootIS(CVQCatalog::kRootKindDiscs, root), S_OK);
        // The tests take discs->GetAt(0) as their item, hence the check that the collection is not
        // empty.
        discs = GetISChildrenCol(root);
        ASSERT_FALSE(discs->IsEmpty());
    }
    // Asks for the command's state through the frame's routing without running it.
    bool Enabled(UINT id) { return QueryCommandState(*frame, id).enabled; }
    // Goes to the frame's command routing directly and does not look at the enabled state first;
    // tests that care about it check Enabled themselves. When the command opens a dialog, the call
    // returns only after that dialog has closed.
    void Command(UINT id) { frame->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    // Makes the first item the current one and all the items the selection, with the first key as
    // the leading one. The list must not be empty, because front() is taken from it.
    void Select(const std::vector<CVQISPtr>& items)
    {
        SISKeyArray keys;
        for (const CVQISPtr& item : items) {
            SISKey key;
            // Each item has to yield exactly one key, so that keys runs parallel to items.
            ASSERT_EQ(GetISRef(*item, key), 1);
            keys.push_back(key);
        }
        view->SetCurrentIS(items.front(), 0, 0);
        view->SetSelection(keys.front(), keys, 0);
    }
    std::shared_ptr<VQBkmFolders::CCatModuleI> Bookmarks() const
    {
        return VQScan::FindCatalogModule<VQBkmFolders::CCatModuleI>(*catalog, GUID_CM_ISBkmFolders,
                                                                    IID_VQBkmFoldersCatModuleI);
    }
    std::vector<ULONGLONG> FolderItems(const CVQISPtr& folder) const
    {
        // EXPECT rather than ASSERT, because the ASSERT macros can only be used in functions that
        // return void.
        std::vector<ULONGLONG> ids;
        EXPECT_EQ(Bookmarks()->GetFolderItems(folder->GetID(), ids), S_OK);
        return ids;
    }
    // The folder the active view lists when it is the bookmark-folder list, else 0.
    ULONGLONG ActiveBkmList() const
    {
        RKUIMFC::CAppViewPtr active;
        if (!app->GetUIEngine()->GetViewManager()->GetActiveView(active))
            return 0;
        // Null when the active view is of another kind, which gives the same 0 as having no active
        // view.
        const QBUI::CAppViewISBkmFolderPtr list = QBUI::QueryAppViewISBkmFolderI(active);
        return list ? list->GetFolderID() : 0;
    }
    // Answers the bookmark-folder picker: the folder picked in its tree, the open check set.
    static void PickAndOpen(QWidget* modal, const CVQISPtr& folder)
    {
        // Runs inside the dialog's own event loop, called from a ModalDriver.
        auto* dialog = qobject_cast<QBUI::CVQDlgSelectISBkmFolder*>(modal);
        ASSERT_NE(dialog, nullptr);
        QBUI::CGenUITreePtr model;
        QBUI::SGenTreeKey key;
        // The combo's present selection is read only to get at the tree model behind it; key is
        // not used afterwards. The dialog must therefore open with something selected.
        ASSERT_TRUE(dialog->GetCombo()->GetSelection(model, key));
        QBUI::CGenUITreeItemPtr node;
        // Nodes are found by a key made from the item's id, so the folder must already be in the
        // catalogue when the dialog opens.
        ASSERT_TRUE(model->GetItem(QBUI::CGenUITreeISImpl::MakeTreeItemKey(folder->GetID()), node));
        dialog->GetCombo()->SelectItem(node);
        Control<QCheckBox>(modal, QBUI::CVQDlgSelectISBkmFolder::kOpenFolderCheck)->setChecked(true);
        // Ends the dialog's exec(), so the waiting command carries on with the picked folder.
        dialog->accept();
    }
    template <typename T>
    static T* Control(QWidget* dialog, UINT id)
    {
        // Null when the dialog has no widget with this id or when it is of another class than T.
        return qobject_cast<T*>(QBUI::FindWidgetById(dialog, static_cast<int>(id)));
    }

    // Not owned here: it comes from app and is usable only while the program runs.
    QBUI::CMainFrame* frame = nullptr;
    std::shared_ptr<CVQCatalog> catalog;
    std::shared_ptr<CVQAppModelISViewImpl> view;
    CVQISPtr root;
    CVQISColExPtr discs;
    // Main texts of the message boxes raised before the program closes, in the order they came.
    std::vector<std::wstring> boxes;
    bool closing = false;
};

// Reads command states only and opens no dialog. The new web link command is asked twice in the
// same program, so the change from disabled to enabled comes from the selection alone.
TEST_F(ItemDialogCommandsTest, TheCommandsAreEnabledByTheirDialogs)
{
    StartOnDemo();
    CVQISPtr folder;
    ASSERT_EQ(AddVirtualFolder(L"Target", root, &folder), S_OK);
    Select({discs->GetAt(0)});
    for (const UINT id : {UINT{QBUI::CCmdCtrlCmn::kCmdReport}, UINT{QBUI::CCmdCtrlEdit::kCmdMove},
                          UINT{VQItemCmd::kAddToBkmFolder}, UINT{VQItemCmd::kAddToRememberedBkmFolder}})
        EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(QBUI::CCmdCtrlEdit::kCmdNewWebLink)) << "a disc holds no web links";
    Select({folder});
    EXPECT_TRUE(Enabled(QBUI::CCmdCtrlEdit::kCmdNewWebLink));
}

// Takes the report from the command through its dialog to the presenter. One disc is selected, but
// the source is switched to the whole catalogue in the dialog.
TEST_F(ItemDialogCommandsTest, TheReportOfTheWholeCatalogueReachesThePresenter)
{
    StartOnDemo();
    auto presenter = std::make_shared<RecordingPresenter>();
    // Replaced before the command runs, so the report ends in memory instead of a window.
    frame->GetCommonCommandEnv().reportPresenter = presenter;
    Select({discs->GetAt(0)});
    // The driver has to exist before Command, which does not return until the dialog is closed;
    // the lambda is called while Command is still waiting. The other dialog tests follow the same
    // order.
    qbtest::ModalDriver driver([&](QWidget* modal) {
        ASSERT_NE(qobject_cast<QBUI::CVQDlgGenerateReport*>(modal), nullptr);
        qbtest::SaveScreenshot(modal, "program-generate-report");
        auto* source = Control<QComboBox>(modal, QBUI::CVQDlgGenerateReport::kSourceCombo);
        // The row is looked up by the data stored with it, so the order of the sources in the
        // combo does not matter.
        source->setCurrentIndex(source->findData(QBUI::CVQDlgGenerateReport::kSourceCatalog));
        auto* templates = Control<QComboBox>(modal, QBUI::CVQDlgGenerateReport::kTemplateCombo);
        const int row = templates->findText(QStringLiteral("All items"));
        ASSERT_GE(row, 0);
        templates->setCurrentIndex(row);
        qobject_cast<QDialog*>(modal)->accept();
    });
    Command(QBUI::CCmdCtrlCmn::kCmdReport);
    // Shows that the dialog came at all; without it the checks in the lambda would never have run
    // and could not fail.
    ASSERT_TRUE(driver.Acted());
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : qbwin::WideToUtf8(boxes[0]));
    ASSERT_EQ(presenter->titles.size(), 1u);
    // The disc's name in the text shows that the report was filled from the catalogue and not
    // merely created.
    EXPECT_NE(presenter->html.find(qbwin::WideToUtf8(GetISDisplayName(discs->GetAt(0)))), std::string::npos);
}

// The target folder is made first so that the dialog's tree can offer it. The test then picks it
// there and checks the parent of the moved disc.
TEST_F(ItemDialogCommandsTest, MoveTakesTheItemsIntoTheConfirmedFolder)
{
    StartOnDemo();
    CVQISPtr folder;
    ASSERT_EQ(AddVirtualFolder(L"Shelf", root, &folder), S_OK);
    const CVQISPtr disc = discs->GetAt(0);
    Select({disc});
    ASSERT_TRUE(Enabled(QBUI::CCmdCtrlEdit::kCmdMove));
    qbtest::ModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<QBUI::CVQDlgMoveIS*>(modal);
        ASSERT_NE(dialog, nullptr);
        CGenTreeCtrlMFCImpl& tree = *dialog->GetTree();
        // Goes from the folder's id to a tree key, from the key to a node and from the node to a
        // model index, which is what the view needs to make the row current.
        const QModelIndex shelf =
            tree.IndexOfNode(tree.FindNode(QBUI::CGenUITreeISImpl::MakeTreeItemKey(folder->GetID())));
        ASSERT_TRUE(shelf.isValid());
        tree.setCurrentIndex(shelf);
        qbtest::SaveScreenshot(modal, "program-move-items");
        dialog->accept();
    });
    Command(QBUI::CCmdCtrlEdit::kCmdMove);
    ASSERT_TRUE(driver.Acted());
    EXPECT_TRUE(boxes.empty());
    CVQISPtr moved;
    // The disc is fetched anew by its id, so the parent checked is the one the catalogue now gives
    // and not one held by the earlier pointer.
    ASSERT_EQ(catalog->GetISModule()->GetIS(disc->GetID(), moved), S_OK);
    EXPECT_EQ(moved->GetParentID(), folder->GetID());
}

// The address is typed without a scheme and the name is entered separately. The folder is new and
// empty, so exactly one child afterwards is the link made by the command.
TEST_F(ItemDialogCommandsTest, ANewWebLinkGoesIntoTheCurrentFolder)
{
    StartOnDemo();
    CVQISPtr folder;
    ASSERT_EQ(AddVirtualFolder(L"Links", root, &folder), S_OK);
    Select({folder});
    qbtest::ModalDriver driver([&](QWidget* modal) {
        ASSERT_NE(qobject_cast<QBUI::CVQDlgWLinkEdit*>(modal), nullptr);
        Control<QLineEdit>(modal, QBUI::CVQDlgWLinkEdit::kLinkEdit)->setText(QStringLiteral("example.org/find?q=1"));
        Control<QLineEdit>(modal, QBUI::CVQDlgWLinkEdit::kNameEdit)->setText(QStringLiteral("Finder"));
        qbtest::SaveScreenshot(modal, "program-web-link-edit");
        qobject_cast<QDialog*>(modal)->accept();
    });
    Command(QBUI::CCmdCtrlEdit::kCmdNewWebLink);
    ASSERT_TRUE(driver.Acted());
    const CVQISColExPtr links = GetISChildrenCol(folder);
    ASSERT_EQ(links->GetCount(), 1u);
    EXPECT_TRUE(IsWebLinkIS(links->GetAt(0)));
    EXPECT_EQ(GetISDisplayName(links->GetAt(0)), L"Finder");
}

// Two commands share one program, and their order matters: the first sets the remembered folder
// that the second one uses.
TEST_F(ItemDialogCommandsTest, BookmarkingUntouchedGoesToTheRootAndRememberedIsReused)
{
    StartOnDemo();
    const auto bookmarks = VQScan::FindCatalogModule<VQBkmFolders::CCatModuleI>(*catalog, GUID_CM_ISBkmFolders,
                                                                                IID_VQBkmFoldersCatModuleI);
    ASSERT_NE(bookmarks, nullptr);
    CVQISPtr bkmRoot;
    ASSERT_EQ(bookmarks->GetRootFolder(bkmRoot), S_OK);
    Select({discs->GetAt(0)});
    std::wstring caption;
    qbtest::ModalDriver driver([&](QWidget* modal) {
        ASSERT_NE(qobject_cast<QBUI::CVQDlgSelectISBkmFolder*>(modal), nullptr);
        caption = modal->windowTitle().toStdWString();
        // Only the check box is touched. The folder is left as the dialog proposes it, so the root
        // found below is the dialog's own default.
        Control<QCheckBox>(modal, QBUI::CVQDlgSelectISBkmFolder::kOpenFolderCheck)->setChecked(true);
        qbtest::SaveScreenshot(modal, "program-select-bookmark-folder");
        qobject_cast<QDialog*>(modal)->accept();
    });
    Command(VQItemCmd::kAddToBkmFolder);
    ASSERT_TRUE(driver.Acted());
    EXPECT_EQ(caption, L"Add to Bookmark Folder");
    std::vector<ULONGLONG> ids;
    ASSERT_EQ(bookmarks->GetFolderItems(bkmRoot->GetID(), ids), S_OK);
    // Looks for the id among the others, so further items in the root folder would not disturb the
    // check.
    EXPECT_NE(std::find(ids.begin(), ids.end(), discs->GetAt(0)->GetID()), ids.end());
    ULONGLONG remembered = 0;
    ASSERT_TRUE(view->GetRememberedTargetID(remembered));
    EXPECT_EQ(remembered, bkmRoot->GetID());

    // The remembered folder takes the next items without a dialog.
    const CVQISColExPtr inside = GetISChildrenCol(discs->GetAt(0));
    ASSERT_FALSE(inside->IsEmpty());
    // A child of the disc, not the disc itself, which the folder already holds. Finding its id
    // below can then only be the work of the second command.
    Select({inside->GetAt(0)});
    Command(VQItemCmd::kAddToRememberedBkmFolder);
    ASSERT_EQ(bookmarks->GetFolderItems(bkmRoot->GetID(), ids), S_OK);
    EXPECT_NE(std::find(ids.begin(), ids.end(), inside->GetAt(0)->GetID()), ids.end());
}

// 218 with the open check shows the chosen folder in the bookmark-folder list; with its
// item focused there, 220 moves the selection into the folder picked and opens that one.
TEST_F(ItemDialogCommandsTest, MovingOutOfTheShownBookmarkFolderOpensTheTarget)
{
    StartOnDemo();
    const auto bookmarks = Bookmarks();
    ASSERT_NE(bookmarks, nullptr);
    CVQISPtr bkmRoot;
    ASSERT_EQ(bookmarks->GetRootFolder(bkmRoot), S_OK);
    CVQISPtr later;
    // Made before any picker opens, so that its node is there when PickAndOpen looks it up.
    ASSERT_EQ(AddVirtualFolder(L"Later", bkmRoot, &later), S_OK);
    const CVQISPtr disc = discs->GetAt(0);
    Select({disc});
    EXPECT_FALSE(Enabled(VQItemCmd::kMoveToBkmFolder)) << "no bookmark list is active";

    std::wstring caption;
    qbtest::ModalDriver add([&](QWidget* modal) { PickAndOpen(modal, bkmRoot); });
    Command(VQItemCmd::kAddToBkmFolder);
    ASSERT_TRUE(add.Acted());
    // Compares the whole list, so the test relies on the demo catalogue having no bookmarks in its
    // root folder.
    EXPECT_EQ(FolderItems(bkmRoot), std::vector<ULONGLONG>{disc->GetID()});
    // An ASSERT, because the move takes its source folder from the active list and the rest of the
    // test means nothing without it.
    ASSERT_EQ(ActiveBkmList(), bkmRoot->GetID()) << "the folder opened is the active view";
    ASSERT_TRUE(Enabled(VQItemCmd::kMoveToBkmFolder));

    qbtest::ModalDriver move([&](QWidget* modal) {
        caption = modal->windowTitle().toStdWString();
        PickAndOpen(modal, later);
    });
    Command(VQItemCmd::kMoveToBkmFolder);
    ASSERT_TRUE(move.Acted());
    EXPECT_EQ(caption, L"Move to Bookmark Folder");
    // An empty source together with the disc in the target tells a move from a copy.
    EXPECT_TRUE(FolderItems(bkmRoot).empty());
    EXPECT_EQ(FolderItems(later), std::vector<ULONGLONG>{disc->GetID()});
    EXPECT_EQ(ActiveBkmList(), later->GetID());
    qbtest::SaveScreenshot(frame, "program-moved-to-bookmark-folder");
}

// Open Web Links hands the address to the desktop's opener; an opener that finds no program
// for it (xdg-open ends with 3 and says so on its error output) is told in a box that names
// the address and says why.
TEST_F(ItemDialogCommandsTest, AWebLinkTheDesktopCannotOpenIsTold)
{
    const fs::path bin = dir.Path() / "bin";
    fs::create_directories(bin);
    // The script stands in for the desktop's opener. It writes its first argument to the file
    // "asked" beside itself, prints the error line and ends with status 3.
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/asked\"\n"
                                       "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n";
    // Without the execute permission the search through PATH would pass the script over.
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    // The folder goes in front of the old PATH, so this script is found before an installed
    // xdg-open. The object lives to the end of the test, as the opener is looked up only when the
    // command runs.
    ScopedEnv searched("PATH", bin.string() + ":" + (path ? path : ""));
    StartOnDemo();
    CVQISPtr folder;
    ASSERT_EQ(AddVirtualFolder(L"Links", root, &folder), S_OK);
    CVQISPtr link;
    ASSERT_EQ(CreateWebLinkIS(L"https://example.org/find?q=1&x=2", std::nullopt, folder, &link), S_OK);
    // Read back from the stored link, so the checks below compare with the address as the
    // catalogue keeps it.
    const std::wstring address = GetISStringAttr(link, L"WLnkURL");
    ASSERT_FALSE(address.empty());
    Select({link});
    ASSERT_TRUE(Enabled(VQItemCmd::kOpenWebLinks));
    boxes.clear();
    Command(VQItemCmd::kOpenWebLinks);
    // The opener is a separate process, so its failure is told some time after the command has
    // returned. The wait is limited to 400 rounds: if no box comes, the next check fails instead
    // of the test hanging.
    for (int i = 0; i < 400 && boxes.empty(); ++i)
        qbtest::PumpEvents(25);
    ASSERT_EQ(boxes.size(), 1u);
    const std::wstring& text = boxes[0];
    for (const std::wstring& part : {address + L" could not be opened", std::wstring(L"status 3"),
                                     std::wstring(L"no program is set up to open it"),
                                     L"xdg-open: no method available for opening '" + address + L"'"})
        EXPECT_NE(text.find(part), std::wstring::npos) << qbwin::WideToUtf8(part) << " in: " << qbwin::WideToUtf8(text);
    // The address reached the opener as one argument.
    std::ifstream asked(bin / "asked");
    std::string line;
    std::getline(asked, line);
    // The address holds an "&". Had it passed unquoted through a shell, it would have been cut
    // after "q=1" and the file would hold only that part.
    EXPECT_EQ(line, qbwin::WideToUtf8(address));
}

// The commands whose dialogs or wizards are windows of the program's libraries, each with
// its state set up as a user would have it: a user folder selected and current in the
// catalogue, the bookmark-folder list active on a folder with a focused member.
struct SWindowCommand {
    UINT id;
    // Names the command in failure messages only.
    const char* what;
};
// The position in this table ties a command to its state: StatesAfterUpdatePass returns one value
// per row in the same order.
const SWindowCommand kWindowCommands[] = {
    {QBUI::CCmdCtrlCmn::kCmdReport, "report"},
    {QBUI::CCmdCtrlEdit::kCmdMove, "move"},
    {VQItemCmd::kAddToBkmFolder, "add to a bookmark folder"},
    {VQItemCmd::kMoveToBkmFolder, "move to a bookmark folder"},
    {VQItemCmd::kAddToRememberedBkmFolder, "add to the last bookmark folder"},
    {QBUI::CCmdCtrlEdit::kCmdNewWebLink, "new web link"},
    {QBUI::CCmdCtrlEdit::kCmdDescFromAlias, "description from alias"},
    {QBUI::CCmdCtrlCatalog::kCmdExportXml, "export wizard"},
    {QBUI::CCmdCtrlCatalog::kCmdImportXml, "import wizard"},
    {QBUI::CCmdCtrlCmn::kCmdOptions, "options"},
    {QBUI::CCmdCtrlCmn::kCmdAbout, "about box"},
};

// The parameter tells whether the program gets its window libraries. Everything else is set up
// alike in both runs, so a difference in the states comes from the windows.
class WindowCommandStatesTest : public ItemDialogCommandsTest, public testing::WithParamInterface<bool> {
protected:
    // The state of each command's action after the frame's update pass.
    std::vector<bool> StatesAfterUpdatePass()
    {
        CVQISPtr folder;
        EXPECT_EQ(AddVirtualFolder(L"Links", root, &folder), S_OK);
        CVQISPtr bkmRoot;
        EXPECT_EQ(Bookmarks()->GetRootFolder(bkmRoot), S_OK);
        // The folder needs a member, or the list shown below would have no item to focus.
        EXPECT_EQ(Bookmarks()->AddItems(bkmRoot->GetID(), {discs->GetAt(0)->GetID()}), S_OK);
        // The function may be empty, and then no list is shown and the active view is not checked.
        if (const auto& show = frame->GetItemController().GetViewSeams().showListFolder) {
            show(bkmRoot->GetID());
            EXPECT_EQ(ActiveBkmList(), bkmRoot->GetID());
        }
        // Comes after the list is shown, so the user folder is the current item when the states
        // are worked out.
        Select({folder});
        QBUI::CCommandActions& actions = frame->GetCommandActions();
        // Checked for the whole table first, so a command without an action is reported by its
        // name.
        for (const SWindowCommand& c : kWindowCommands)
            EXPECT_NE(actions.FindAction(static_cast<int>(c.id)), nullptr) << c.what << ": no menu or bar shows it";
        // One pass brings all the actions up to date; reading isEnabled() before it would give the
        // states from before the setup.
        actions.UpdateAll();
        std::vector<bool> states;
        for (const SWindowCommand& c : kWindowCommands)
            states.push_back(actions.Action(static_cast<int>(c.id))->isEnabled());
        return states;
    }
};

// With the window libraries every command is enabled; without them the same commands,
// in the same state, are disabled: what enables each is its window.
TEST_P(WindowCommandStatesTest, TheUpdatePassEnablesEachCommandByItsWindow)
{
    const bool windows = GetParam();
    StartOnDemo(windows);
    const std::vector<bool> states = StatesAfterUpdatePass();
    // The loop below uses one index for both the states and the table, so their lengths must
    // agree.
    ASSERT_EQ(states.size(), std::size(kWindowCommands));
    for (std::size_t i = 0; i < states.size(); ++i)
        EXPECT_EQ(states[i], windows) << kWindowCommands[i].what << " (" << kWindowCommands[i].id << ")";
}

// testing::Bool() runs the test with false and with true. The function gives the runs names, so
// that they end in "/WithoutWindows" and "/WithWindows" instead of "/0" and "/1".
INSTANTIATE_TEST_SUITE_P(ProgramWindows, WindowCommandStatesTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("WithWindows") : std::string("WithoutWindows");
                         });

} // namespace
