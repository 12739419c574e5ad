// The folder picker over a temporary drive: what it marks at the start, what OK gives back,
// and a failure while collecting the marks, which keeps it open.

#include "dialogs/scan/folders/CVQDlgSelectFSFolders.h"

#include "core/errors/VQError.h"
#include "platform/ui/taskdialog/CTaskDialog.h"
#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/tree/CShellSelectTreeCtrl.h"
#include "platform/win/StrConv.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using QBUI::CVQDlgSelectFSFolders;
using Tree = XTPExt::CShellSelectTreeCtrl;

// The picker whose collecting of the marks fails.
class CFailingFolderPicker : public CVQDlgSelectFSFolders {
public:
    using CVQDlgSelectFSFolders::CVQDlgSelectFSFolders;

protected:
    std::vector<std::wstring> CollectFolders() const override
    {
        // Stands for a tree that fails during OK; the picker has to turn the exception into a
        // warning instead of letting it out of the click.
        throw CVQError(E_FAIL, L"The folder tree went away.");
    }
};

// Each test gets a fresh folder tree on disk. Boxes are answered automatically and their texts
// kept, so a test can tell whether the picker complained.
class FolderPicker : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* folder : {"A/B", "A/C", "D/E", "D/G", "F"})
            std::filesystem::create_directories(drive.Path() / folder);
        // The trailing slash makes this the form in which the tree reports its root, which the
        // expected lists compare as text.
        root = drive.WPath() + L"/";
        // Without an automatic answer, a modal box would wait for a user and hang the test.
        QBUI::CTaskDialog::SetAutoAnswerHook([this](QMessageBox& box) {
            boxes.push_back(box.text().toStdWString());
            QBUI::ClickTaskDialogButton(box, QBUI::kIdOk);
        });
    }
    // The hook is static and captures this fixture, so it must be removed before the fixture is
    // destroyed.
    void TearDown() override { QBUI::CTaskDialog::SetAutoAnswerHook({}); }

    // Replaces the picker of an earlier call, so references and tree items taken from that one are
    // no longer valid.
    CVQDlgSelectFSFolders& Open(std::vector<std::wstring> folders, bool failing = false)
    {
        dialog = failing ? std::make_unique<CFailingFolderPicker>(root) : std::make_unique<CVQDlgSelectFSFolders>(root);
        // The folders are given before the picker is shown, since the marks are looked at as soon
        // as it has opened.
        dialog->SetFolders(std::move(folders));
        dialog->show();
        qbtest::PumpEvents();
        return *dialog;
    }
    QTreeWidgetItem* Item(const std::wstring& path) const
    {
        // Finds only items the tree has already made; a folder whose children are not loaded yet
        // gives null.
        for (QTreeWidgetItemIterator it(dialog->Tree()); *it; ++it)
            if (dialog->Tree()->GetFolderPath(*it) == path)
                return *it;
        return nullptr;
    }
    // The folders whose own state is "checked", in tree order.
    std::vector<std::wstring> Checked() const
    {
        std::vector<std::wstring> paths;
        // A marked folder under a marked parent is skipped, so only the topmost marks remain: with
        // A marked, A/B is not listed. The root has a null parent, which must not count as checked
        // for the root itself to be listed.
        for (QTreeWidgetItemIterator it(dialog->Tree()); *it; ++it)
            if (dialog->Tree()->GetCheckState(*it) == Tree::kStateChecked &&
                dialog->Tree()->GetCheckState((*it)->parent()) != Tree::kStateChecked)
                paths.push_back(dialog->Tree()->GetFolderPath(*it));
        return paths;
    }
    std::wstring Path(const char* relative) const { return drive.WPath(relative); }
    void ClickOk() const
    {
        qobject_cast<QAbstractButton*>(QBUI::FindWidgetById(dialog.get(), QBUI::kIdOk))->click();
        qbtest::PumpEvents();
    }

    // Declared before the dialog and so destroyed after it: the folders outlive the picker that
    // shows them.
    ScopedTempDir drive;
    std::wstring root;
    std::unique_ptr<CVQDlgSelectFSFolders> dialog;
    std::vector<std::wstring> boxes;
};

TEST_F(FolderPicker, MarksTheGivenFoldersAndGivesBackTheTopmostMarked)
{
    struct Case {
        const char* name;
        std::vector<std::wstring> given;
        std::vector<std::wstring> marked;
        std::vector<std::wstring> result;
    };
    // Given A and A/B, the mark on A covers both. A missing folder is dropped without a message,
    // and "f/" finds F despite its case and slash. A folder outside the drive marks nothing, and
    // OK then returns an empty list.
    const Case cases[] = {
        {"nothing given: the whole drive", {}, {root}, {root}},
        {"the drive itself given", {root}, {root}, {root}},
        {"a folder and one inside it", {Path("A"), Path("A/B")}, {Path("A")}, {Path("A")}},
        {"a folder gone from the drive", {Path("Gone"), Path("D/E")}, {Path("D/E")}, {Path("D/E")}},
        {"another case, a trailing slash", {Path("f") + L"/"}, {Path("F")}, {Path("F")}},
        {"a folder elsewhere", {L"/nowhere/else"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.given);
        EXPECT_EQ(Checked(), c.marked);
        // The tree opens on the first folder given that it holds.
        if (!c.given.empty() && !c.marked.empty()) {
            // For "Gone" and "D/E" the current item must be D/E, since the first folder does not
            // exist. Its parents D and the root must be expanded for it to be visible.
            const QTreeWidgetItem* current = dialog->Tree()->currentItem();
            ASSERT_NE(current, nullptr);
            EXPECT_EQ(dialog->Tree()->GetFolderPath(current), c.marked.front());
            for (const QTreeWidgetItem* above = current->parent(); above; above = above->parent())
                EXPECT_TRUE(above->isExpanded()) << "shown: " << dialog->Tree()->GetFolderPath(above);
        }
        if (std::string(c.name) == "a folder gone from the drive") {
            dialog->resize(360, 300);
            qbtest::SaveScreenshot(dialog.get(), "scan_folder_picker_opened");
        }
        ClickOk();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(dialog->GetFolders(), c.result);
    }
    // None of the cases may raise a box, not even the missing folder or the one elsewhere.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(FolderPicker, MarksMadeInTheTreeComeBackInTreeOrder)
{
    Open({});
    Tree& tree = *dialog->Tree();
    // Opening with no folders marks the whole drive, so the root is cleared first; otherwise the
    // toggles below would remove marks instead of setting them.
    tree.SetCheckState(tree.RootItem(), Tree::kStateUnchecked);
    // A's children must be loaded before Item can find A/C.
    tree.LoadChildren(Item(Path("A")));
    // F is marked before A/C on purpose: the result below is A/C, then F, so it follows the tree
    // and not the order of the clicks.
    tree.ToggleCheck(Item(Path("F")));
    tree.ToggleCheck(Item(Path("A/C")));
    // Only one of A's two subfolders is marked, so A is partial and is not returned itself.
    EXPECT_EQ(tree.GetCheckState(Item(Path("A"))), Tree::kStatePartial);
    dialog->resize(360, 300);
    qbtest::SaveScreenshot(dialog.get(), "scan_folder_picker");
    ClickOk();
    EXPECT_EQ(dialog->GetFolders(), (std::vector<std::wstring>{Path("A/C"), Path("F")}));

    // Nothing marked gives no folder: the owner then scans the whole drive.
    Open({Path("F")});
    // F was marked on opening, so the toggle clears the only mark.
    dialog->Tree()->ToggleCheck(Item(Path("F")));
    ClickOk();
    EXPECT_TRUE(dialog->GetFolders().empty());
}

TEST_F(FolderPicker, AFailureCollectingTheMarksKeepsItOpenWithAWarning)
{
    Open({Path("F")}, true);
    ClickOk();
    // Exactly one box, so the failure is reported once for the click.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes.front().find(L"could not be collected"), std::wstring::npos);
    EXPECT_TRUE(dialog->isVisible());
    // The list still holds what SetFolders was given: a failed OK must not clear or partly replace
    // it.
    EXPECT_EQ(dialog->GetFolders(), std::vector<std::wstring>{Path("F")});
}

} // namespace

namespace {

// The machine's own root: its pseudo file systems are never shown, and marking the root
// gives the folders shown (never "/" itself, which would take them in).
TEST(FolderPickerOnTheSystemRoot, LeavesThePseudoFileSystemsOut)
{
    // Works on the real file system without the fixture, so the folders expected are read from the
    // tree itself.
    CVQDlgSelectFSFolders dialog(L"/");
    dialog.show();
    qbtest::PumpEvents();
    Tree& tree = *dialog.Tree();
    ASSERT_NE(tree.RootItem(), nullptr);
    std::vector<std::wstring> shown;
    for (int i = 0; i < tree.RootItem()->childCount(); ++i)
        shown.push_back(tree.GetFolderPath(tree.RootItem()->child(i)));
    // An empty tree would pass the search below without proving anything.
    ASSERT_FALSE(shown.empty());
    for (const wchar_t* pseudo : {L"/proc", L"/sys", L"/dev", L"/run"})
        EXPECT_EQ(std::find(shown.begin(), shown.end(), pseudo), shown.end()) << qbwin::WideToUtf8(pseudo);
    // The root is shown as fully marked although some folders under it are left out, which is why
    // its own path would be too wide a result.
    EXPECT_EQ(tree.GetCheckState(tree.RootItem()), Tree::kStateChecked) << "nothing given: all that is shown";
    qobject_cast<QAbstractButton*>(QBUI::FindWidgetById(&dialog, QBUI::kIdOk))->click();
    qbtest::PumpEvents();
    // The result is compared only where /proc is mounted, so that there is a pseudo file system to
    // leave out.
    if (std::filesystem::exists("/proc/self")) {
        EXPECT_EQ(dialog.GetFolders(), shown);
    }
}

} // namespace
