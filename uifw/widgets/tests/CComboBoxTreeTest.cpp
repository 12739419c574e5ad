// The tree combo: a click on an expand button in the drop-down expands without picking, a
// click on a node picks it, Escape keeps the current item and Enter picks the node the
// mouse went over, the arrow keys step through the visible nodes, and the drop-down opens
// right under the combo.

#include "uifw/widgets/combos/CComboBoxTree.h"
#include "uifw/widgets/tree/CGenTreeCtrlCBImpl.h"

#include "testsupport/ui/InputEvents.h"
#include "testsupport/ui/WidgetShots.h"
#include "testsupport/uifw/CTestGenTree.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

using namespace QBUI;

namespace {

using qbtest::Click;
using qbtest::SendKey;
using qbtest::SendMouse;

struct ComboBoxTree : ::testing::Test, SGenTreeSample {
    QWidget window;
    CComboBoxTree* combo = new CComboBoxTree(&window);

    void SetUp() override
    {
        window.resize(260, 60);
        combo->setGeometry(10, 10, 200, 24);
        combo->CreateDropDownTree(0, 160);
        combo->SetRootItem(model);
        window.show();
        QApplication::processEvents();
    }

    CGenTreeCtrlCBImpl* Tree() { return combo->DropDownTree(); }
    QModelIndex IndexOf(unsigned id) { return Tree()->IndexOfNode(Tree()->FindNode(CTestGenTree::KeyOf(id))); }
    QRect RowOf(unsigned id) { return Tree()->visualRect(IndexOf(id)); }
    // The current item's id, 0 for none.
    unsigned Current()
    {
        CGenUITreePtr m;
        SGenTreeKey key;
        return combo->GetSelection(m, key) ? key.words[2] : 0;
    }
};

TEST_F(ComboBoxTree, ExpandButtonInTheDropDownExpandsWithoutPicking)
{
    Click(combo, QPoint(20, 12));
    ASSERT_TRUE(combo->IsDroppedDown()) << "a click opens the drop-down";
    Click(combo, QPoint(20, 12));
    EXPECT_FALSE(combo->IsDroppedDown()) << "a second click closes it";
    Click(combo, QPoint(20, 12));
    ASSERT_TRUE(combo->IsDroppedDown());
    combo->ExpandTree(model, true);
    QApplication::processEvents();

    const QRect betaRow = RowOf(beta);
    ASSERT_TRUE(betaRow.isValid());
    Click(Tree()->viewport(), QPoint(betaRow.left() - Tree()->indentation() / 2, betaRow.center().y()));
    EXPECT_TRUE(combo->IsDroppedDown());
    EXPECT_TRUE(Tree()->isExpanded(IndexOf(beta)));
    EXPECT_EQ(Current(), 0u) << "the button picks nothing";

    const QRect b1row = RowOf(b1);
    ASSERT_TRUE(b1row.isValid());
    Click(Tree()->viewport(), b1row.center());
    EXPECT_FALSE(combo->IsDroppedDown());
    EXPECT_EQ(Current(), b1);
    EXPECT_TRUE(combo->hasFocus() || !QApplication::focusWidget()) << "the combo takes the focus back";

    // A press outside the open drop-down (the pop-up gets it) closes it without picking; the
    // press goes on to another widget, but not to the combo, which would open it again.
    struct SOutside {
        const char* name;
        QPoint global;
        bool replayed;
    };
    const SOutside outside[] = {{"on the window", window.mapToGlobal(QPoint(240, 40)), true},
                                {"on the combo", combo->mapToGlobal(QPoint(20, 12)), false}};
    for (const auto& o : outside) {
        SCOPED_TRACE(o.name);
        combo->ShowDropDown();
        ASSERT_TRUE(combo->IsDroppedDown());
        SendMouse(Tree(), QEvent::MouseButtonPress, Tree()->mapFromGlobal(o.global));
        EXPECT_FALSE(combo->IsDroppedDown());
        EXPECT_EQ(Tree()->testAttribute(Qt::WA_NoMouseReplay), !o.replayed);
        EXPECT_EQ(Current(), b1);
    }
}

TEST_F(ComboBoxTree, EscapeKeepsTheCurrentItemEnterPicksTheHotNode)
{
    struct SCase {
        const char* name;
        int key;
        bool picked;
    };
    const SCase cases[] = {{"Escape", Qt::Key_Escape, false}, {"Enter", Qt::Key_Return, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        combo->SelectItem(model->Item(alpha));
        ASSERT_EQ(Current(), alpha);
        combo->ShowDropDown();
        QApplication::processEvents();
        // Hot tracking: the node under the mouse becomes the tree's selection.
        SendMouse(Tree()->viewport(), QEvent::MouseMove, RowOf(gamma).center());
        ASSERT_EQ(Tree()->currentIndex(), IndexOf(gamma));
        EXPECT_EQ(Current(), alpha) << "moving the mouse picks nothing";
        SendKey(Tree(), c.key);
        EXPECT_FALSE(combo->IsDroppedDown());
        EXPECT_EQ(Current(), c.picked ? gamma : alpha);
    }
}

TEST_F(ComboBoxTree, ArrowKeysOnTheClosedComboStepThroughTheVisibleNodes)
{
    combo->ExpandTree(model, true);
    EXPECT_TRUE(Tree()->isExpanded(IndexOf(1)));
    EXPECT_FALSE(Tree()->isExpanded(IndexOf(beta))) << "only the root";
    combo->ExpandTree(model, false);
    for (const unsigned id : {1u, alpha, beta, b1, b11}) {
        EXPECT_TRUE(Tree()->isExpanded(IndexOf(id))) << id;
    }

    combo->SelectItem(model->Item(alpha));
    combo->setFocus();
    struct SStep {
        int key;
        unsigned reached;
    };
    // Visible order: root, Alpha, A1, Beta, B1, B11, B111, Gamma.
    const SStep steps[] = {{Qt::Key_Down, a1}, {Qt::Key_Right, beta}, {Qt::Key_Right, b1},
                           {Qt::Key_Up, beta}, {Qt::Key_Left, a1}, {Qt::Key_Left, alpha},
                           {Qt::Key_Up, 1u}, {Qt::Key_Up, 1u}};
    for (const auto& s : steps) {
        SendKey(combo, s.key);
        EXPECT_EQ(Current(), s.reached) << s.key;
        EXPECT_FALSE(combo->IsDroppedDown());
    }
    SendKey(combo, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(combo->IsDroppedDown()) << "Alt+Down opens the drop-down";
}

TEST_F(ComboBoxTree, OpenDropDownLiesUnderTheCombo)
{
    combo->SelectItem(model->Item(b1));
    combo->ShowDropDown();
    QApplication::processEvents();
    ASSERT_TRUE(combo->IsDroppedDown());
    const QRect drop = Tree()->geometry();
    EXPECT_EQ(drop.topLeft(), combo->mapToGlobal(QPoint(0, combo->height())));
    EXPECT_EQ(drop.width(), combo->width()) << "width 0 takes the combo's";
    EXPECT_EQ(drop.height(), 160);
    EXPECT_TRUE(Tree()->isExpanded(IndexOf(beta))) << "the current item's ancestors are open";
    EXPECT_EQ(Tree()->currentIndex(), IndexOf(b1));

    // The window and its drop-down in one picture.
    QPixmap shot(window.width(), window.height() + drop.height());
    shot.fill(window.palette().color(QPalette::Window));
    {
        QPainter painter(&shot);
        window.render(&painter);
        Tree()->render(&painter, combo->mapTo(&window, QPoint(0, combo->height())));
    }
    QLabel picture;
    picture.setPixmap(shot);
    qbtest::SaveScreenshot(&picture, "treecombo-open");
}

}  // namespace
