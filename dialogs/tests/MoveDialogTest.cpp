// The move dialog over a real catalogue: only user folders in the tree, the root expanded
// and selected; the new folder opened for renaming, Return and OK ending the rename before
// they confirm, Escape and Cancel dropping it before they cancel.

#include "dialogs/move/CVQDlgMoveIS.h"

#include "core/resources/VQResources.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISTreeHelpers.h"
#include "model/vfolders/ISVirtualItems.h"
#include "platform/ui/widgets/WidgetIds.h"
#include "testsupport/catalog/ItemCatalogFixture.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/tree/CGenTreeCtrlMFCImpl.h"
#include "views/nav/trees/CGenUITreeISImpl.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using QBUI::CVQDlgMoveIS;

namespace {

// Drives the move dialog through its widgets over a catalogue made anew for each test. SetUp puts
// two folders under the root, one folder inside Music, and plain items that the tree must leave
// out. StartNewFolder brings a shown dialog to the point where a new folder's label is being
// edited, and NewFolder later looks that folder up in the catalogue itself. The tests can so
// compare what the dialog shows and returns with what was really stored.
class MoveDialog : public ::testing::Test, public ItemCatalogFixture {
protected:
    void SetUp() override
    {
        // Set before the modules load, since the tests compare the dialog with strings taken from
        // these resources.
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        LoadResourceModules();
        Create();
        music = MakeFolder(Root(), L"Music");
        MakeFolder(music, L"Live");
        // These three must stay out of the tree, at the top level as well as inside Music.
        MakeChild(Root(), L"Disc", L"DrvFSGenericFile");
        MakeChild(Root(), L"notes.txt");
        MakeChild(music, L"song.mp3");
        // Made after Music but expected above it, so the row check also covers the order of the
        // tree.
        MakeFolder(Root(), L"Archive");
        items = std::make_shared<CVQISColEx>();
        items->Add(MakeChild(Root(), L"loose.txt"));
    }
    void TearDown() override { SetRCDllFolder(L""); }

    static QStringList Rows(CGenTreeCtrlMFCImpl& tree, const QModelIndex& parent)
    {
        QStringList rows;
        for (int r = 0; r < tree.ItemModel().rowCount(parent); ++r)
            rows << tree.ItemModel().index(r, 0, parent).data().toString();
        return rows;
    }
    QModelIndex IndexOf(CGenTreeCtrlMFCImpl& tree, const CVQISPtr& item)
    {
        // Goes by a key built from the item's ID, so it holds wherever the tree places the row.
        return tree.IndexOfNode(tree.FindNode(QBUI::CGenUITreeISImpl::MakeTreeItemKey(item->GetID())));
    }
    // Shows the dialog and makes a new folder under the root, its label in edit mode.
    QLineEdit* StartNewFolder(CVQDlgMoveIS& dialog)
    {
        dialog.show();
        QApplication::processEvents();
        auto* button = qobject_cast<QPushButton*>(QBUI::FindWidgetById(&dialog, CVQDlgMoveIS::kNewFolderButton));
        // An ASSERT cannot be used in a function that returns a value, so the check is followed by
        // a plain return of null, which the callers assert on.
        EXPECT_NE(button, nullptr);
        if (!button)
            return nullptr;
        button->click();
        QApplication::processEvents();
        return dialog.GetTree()->GetEditControl();
    }
    // Finds the new folder by elimination: Music is skipped by ID, Archive by name, and the plain
    // items because they are not virtual folders. It returns the first one left, so at most one
    // new folder may exist at a time, and another root folder added in SetUp has to be excluded
    // here too.
    CVQISPtr NewFolder() const
    {
        const CVQISColExPtr children = GetISChildrenCol(Root());
        for (const CVQISPtr& child : *children)
            if (child->GetID() != music->GetID() && GetISStringAttr(child, L"SDAAls") != L"Archive" &&
                IsVirtualFolderIS(child))
                return child;
        return nullptr;
    }

    CVQISPtr music;
    CVQISColExPtr items;
};

TEST_F(MoveDialog, ShowsOnlyUserFoldersUnderTheRootExpandedAndSelected)
{
    CVQDlgMoveIS dialog(Catalog(), items);
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Move Items"));
    CGenTreeCtrlMFCImpl& tree = *dialog.GetTree();
    ASSERT_EQ(tree.ItemModel().rowCount(QModelIndex()), 1) << "the root is the one top node";
    const QModelIndex root = tree.ItemModel().index(0, 0, QModelIndex());
    EXPECT_EQ(root, IndexOf(tree, Root()));
    EXPECT_TRUE(tree.isExpanded(root));
    EXPECT_EQ(tree.currentIndex(), root);
    EXPECT_EQ(Rows(tree, root), (QStringList{"Archive", "Music"}));
    const QModelIndex musicRow = IndexOf(tree, music);
    tree.expand(musicRow);
    QApplication::processEvents();
    EXPECT_EQ(Rows(tree, musicRow), QStringList{"Live"});
    qbtest::SaveScreenshot(&dialog, "dialogs-move-items");

    // OK confirms the selected folder.
    tree.setCurrentIndex(musicRow);
    // The dialog was shown without exec, so the test calls accept itself and reads the result
    // straight afterwards.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_NE(dialog.GetTarget(), nullptr);
    EXPECT_EQ(dialog.GetTarget()->GetID(), music->GetID());
}

TEST_F(MoveDialog, ReturnEndsTheRenameAndASecondReturnConfirms)
{
    CVQDlgMoveIS dialog(Catalog(), items);
    QLineEdit* editor = StartNewFolder(dialog);
    ASSERT_NE(editor, nullptr) << "the new folder opens in rename";
    EXPECT_EQ(editor->text().toStdWString(), LoadResStringOrThrow(CVQDlgMoveIS::kNewFolderName));
    qbtest::SaveScreenshot(&dialog, "dialogs-move-items-rename");
    // Typing then replaces the default name instead of adding to it.
    editor->selectAll();
    QTest::keyClicks(editor, "Trips");
    // Sent to the dialog and not to the editor, so it is the dialog that has to notice the open
    // rename.
    QTest::keyClick(&dialog, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(dialog.GetTree()->GetEditControl(), nullptr);
    EXPECT_TRUE(dialog.isVisible()) << "the first Return only ends the rename";
    const CVQISPtr made = NewFolder();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(GetISStringAttr(made, L"SDAAls"), L"Trips");

    // No label is being edited now, so the same key confirms. The target is the new folder without
    // the test selecting it.
    QTest::keyClick(dialog.GetTree(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_NE(dialog.GetTarget(), nullptr);
    EXPECT_EQ(dialog.GetTarget()->GetID(), made->GetID());
}

TEST_F(MoveDialog, EscapeAndCancelDropOnlyTheRename)
{
    // Escape typed into the dialog, then Cancel pressed while renaming.
    for (const bool byKey : {true, false}) {
        CVQDlgMoveIS dialog(Catalog(), items);
        QLineEdit* editor = StartNewFolder(dialog);
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, "Dropped");
        if (byKey)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.reject();
        QApplication::processEvents();
        EXPECT_EQ(dialog.GetTree()->GetEditControl(), nullptr) << byKey;
        EXPECT_TRUE(dialog.isVisible()) << byKey;
        // With the rename gone, the same call now closes the dialog.
        dialog.reject();
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << byKey;
        EXPECT_EQ(dialog.GetTarget(), nullptr);
        const CVQISPtr made = NewFolder();
        ASSERT_NE(made, nullptr);
        // Cancelling does not take the folder back: it stays in the catalogue under its default
        // name.
        EXPECT_EQ(GetISStringAttr(made, L"SDAAls"), LoadResStringOrThrow(CVQDlgMoveIS::kNewFolderName));
        // Removed so that NewFolder finds only the second round's folder.
        ASSERT_EQ(Module()->DeleteIS({made->GetID()}), S_OK);
    }
}

} // namespace
