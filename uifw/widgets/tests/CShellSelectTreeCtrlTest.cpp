// The folder check tree over a temporary folder: states propagate down to every loaded
// node and settle the nodes above, folders read later take their parent's state, a click
// on the state image and the space bar toggle, and the checked folders come out topmost
// first in tree order.

#include "uifw/widgets/tree/CShellSelectTreeCtrl.h"

#include "core/resources/VQResources.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/ui/InputEvents.h"
#include "testsupport/ui/WidgetShots.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using XTPExt::CShellSelectTreeCtrl;

namespace {

constexpr int kNone = CShellSelectTreeCtrl::kStateNone;
constexpr int kOff = CShellSelectTreeCtrl::kStateUnchecked;
constexpr int kOn = CShellSelectTreeCtrl::kStateChecked;
constexpr int kPart = CShellSelectTreeCtrl::kStatePartial;

std::wstring DataRCDll()
{
    const std::string folder = std::string(QB_DATA_DIR) + "/rcdll";
    return std::wstring(folder.begin(), folder.end());
}

// root
//  +- Music -- Live, Studio
//  +- Photos -- 2024 -- Summer
//  +- notes.txt (a file, not shown)
struct ShellSelectTree : ::testing::Test {
    // Declared before the tree, so it is destroyed after it and the folders exist as long as the
    // tree does.
    ScopedTempDir dir;
    CShellSelectTreeCtrl tree;

    void SetUp() override
    {
        for (const char* folder : {"Music/Live", "Music/Studio", "Photos/2024/Summer"}) {
            std::filesystem::create_directories(dir.Path() / folder);
        }
        dir.Write("notes.txt", "x");
        SetRCDllFolder(DataRCDll());
        tree.SetCheckBitmap(283);
        tree.SetRootPath(dir.WPath());
        tree.resize(260, 220);
        // The tree has to be shown and its events processed so that rows have real rectangles for
        // the click test.
        tree.show();
        QApplication::processEvents();
    }
    void TearDown() override { SetRCDllFolder(L""); }

    // The item of a path below the root ("Music/Live"), opening the folders on the way.
    QTreeWidgetItem* Item(const QString& relative)
    {
        // An empty path has no parts, so the loop is skipped and the root itself comes back;
        // State("") relies on this.
        QTreeWidgetItem* item = tree.RootItem();
        for (const QString& part : relative.split('/', Qt::SkipEmptyParts)) {
            // A subfolder's children are read only when it is opened, so this must come before the
            // search. The last folder of the path is found but not opened.
            tree.expandItem(item);
            QTreeWidgetItem* next = nullptr;
            for (int i = 0; i < item->childCount() && !next; ++i) {
                if (item->child(i)->text(0) == part) {
                    next = item->child(i);
                }
            }
            if (!next) {
                return nullptr;
            }
            item = next;
        }
        return item;
    }
    // Asking for a state also opens the folders above it, so a call can load nodes as a side
    // effect.
    int State(const QString& relative) { return tree.GetCheckState(Item(relative)); }
    std::vector<std::wstring> Checked()
    {
        std::vector<std::wstring> folders;
        tree.GetCheckedFolders(folders);
        return folders;
    }
};

TEST_F(ShellSelectTree, RootShowsItsSubfoldersUncheckedAndLoadsDeeperOnesWhenOpened)
{
    QTreeWidgetItem* root = tree.RootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.GetFolderPath(root), dir.WPath());
    ASSERT_EQ(root->childCount(), 2) << "folders only";
    EXPECT_EQ(root->child(0)->text(0), "Music");
    EXPECT_EQ(root->child(1)->text(0), "Photos");
    EXPECT_EQ(tree.GetCheckState(root), kOff);
    EXPECT_EQ(tree.GetCheckState(root->child(0)), kOff);
    // Music has not been read yet and has no children, so the forced indicator is what lets a user
    // open it.
    EXPECT_FALSE(tree.IsLoaded(root->child(0)));
    EXPECT_EQ(root->child(0)->childCount(), 0);
    EXPECT_EQ(root->child(0)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

    EXPECT_EQ(tree.GetFolderPath(Item("Photos/2024")), dir.WPath("Photos/2024"));
    // Opens 2024 as well, which the previous lookup only found; Summer itself stays unread until
    // the expandItem below.
    QTreeWidgetItem* summer = Item("Photos/2024/Summer");
    ASSERT_NE(summer, nullptr);
    tree.expandItem(summer);
    EXPECT_TRUE(tree.IsLoaded(summer));
    EXPECT_EQ(summer->childCount(), 0);
    EXPECT_EQ(summer->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless)
        << "a folder without subfolders loses its button once read";
}

TEST_F(ShellSelectTree, CheckingSubfoldersSettlesTheirParents)
{
    // Finding Live opens Music, so Studio is loaded too and stays unchecked: one of two gives a
    // partial Music, and that makes the root partial.
    tree.SetCheckState(Item("Music/Live"), kOn);
    EXPECT_EQ(State("Music"), kPart) << "one of two subfolders";
    EXPECT_EQ(State(""), kPart);
    EXPECT_EQ(State("Photos"), kOff);
    // Partly checked folders are passed through but not listed, so only Live appears although
    // Music and the root are marked too.
    EXPECT_EQ(Checked(), std::vector<std::wstring>{dir.WPath("Music/Live")});

    tree.SetCheckState(Item("Music/Studio"), kOn);
    EXPECT_EQ(State("Music"), kOn) << "both subfolders";
    EXPECT_EQ(State(""), kPart) << "Photos still differs";
    EXPECT_EQ(Checked(), std::vector<std::wstring>{dir.WPath("Music")}) << "the topmost checked folder";

    tree.SetCheckState(Item("Photos"), kOn);
    EXPECT_EQ(State(""), kOn) << "propagated to the root";
    EXPECT_TRUE(tree.IsRootChecked());
    EXPECT_EQ(Checked(), std::vector<std::wstring>{dir.WPath()});

    tree.SetCheckState(Item("Music/Live"), kOff);
    EXPECT_EQ(State("Music"), kPart);
    EXPECT_EQ(State(""), kPart);
    EXPECT_FALSE(tree.IsRootChecked());
    // Music no longer counts as a whole, so its remaining checked child stands in for it, before
    // Photos in tree order.
    EXPECT_EQ(Checked(), (std::vector<std::wstring>{dir.WPath("Music/Studio"), dir.WPath("Photos")}));
}

TEST_F(ShellSelectTree, UncheckingTheRootClearsEveryLoadedNodeAndNewFoldersFollowTheirParent)
{
    tree.SetCheckState(tree.RootItem(), kOn);
    // Live does not exist yet when the root is checked; opening Music now creates it, and it takes
    // kOn from Music.
    EXPECT_EQ(State("Music/Live"), kOn) << "read after the root was checked";
    EXPECT_EQ(State("Photos/2024"), kOn);
    // Leaves a mixture of checked, partial and unchecked nodes, so clearing the root has each kind
    // to reset.
    tree.SetCheckState(Item("Music/Live"), kOff);
    ASSERT_EQ(State(""), kPart);

    tree.SetCheckState(tree.RootItem(), kOff);
    // These are the nodes loaded so far; Summer is left out because the lookups above stopped at
    // 2024 without opening it.
    for (const char* path : {"", "Music", "Music/Live", "Music/Studio", "Photos", "Photos/2024"}) {
        EXPECT_EQ(State(path), kOff) << path;
    }
    EXPECT_TRUE(Checked().empty());
    EXPECT_EQ(State("Photos/2024/Summer"), kOff) << "read after the root was unchecked";
}

TEST_F(ShellSelectTree, StateImageClickAndSpaceToggle)
{
    QTreeWidgetItem* music = Item("Music");
    const QRect row = tree.visualItemRect(music);
    // An offset of 8 pixels into the row falls on the state image, one of 60 past it on the label.
    const QPoint onImage(row.left() + 8, row.center().y());
    const QPoint onLabel(row.left() + 60, row.center().y());
    const auto click = [&](QPoint at) { qbtest::Click(tree.viewport(), at); };
    click(onLabel);
    EXPECT_EQ(tree.GetCheckState(music), kOff) << "a click on the label only selects";
    EXPECT_EQ(tree.currentItem(), music);
    click(onImage);
    EXPECT_EQ(tree.GetCheckState(music), kOn);
    // This lookup also expands Music, but its children appear below it, so onImage still points at
    // the same row.
    EXPECT_EQ(State("Music/Live"), kOn);
    click(onImage);
    EXPECT_EQ(tree.GetCheckState(music), kOff);

    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    // Space acts on the current item, which the label click made Music.
    QApplication::sendEvent(&tree, &space);
    EXPECT_EQ(tree.GetCheckState(music), kOn);
    tree.SetCheckState(Item("Music/Studio"), kOff);
    ASSERT_EQ(tree.GetCheckState(music), kPart);
    QApplication::sendEvent(&tree, &space);
    EXPECT_EQ(tree.GetCheckState(music), kOn) << "a partly checked node becomes checked";
    EXPECT_NE(tree.StateImage(kPart), nullptr);
    EXPECT_EQ(tree.StateImage(kNone), nullptr);
}

TEST_F(ShellSelectTree, ScreenshotWithAPartlyCheckedParent)
{
    tree.SetCheckState(Item("Music/Live"), kOn);
    // Called only to open Photos, so that 2024 is visible in the screenshot.
    Item("Photos/2024");
    ASSERT_EQ(State("Music"), kPart);
    // The partly checked image differs from the checked one and has transparent corners.
    const QImage part = tree.StateImage(kPart)->toImage();
    const QImage on = tree.StateImage(kOn)->toImage();
    EXPECT_NE(part, on);
    EXPECT_EQ(qAlpha(part.pixel(0, 0)), 0) << "magenta is transparent";
    qbtest::SaveScreenshot(&tree, "folder-check-tree");
}

}  // namespace
