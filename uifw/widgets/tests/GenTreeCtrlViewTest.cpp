// The generic tree on its QTreeView: children reach the view only when it expands a node,
// SelectItem opens the missing levels, renaming goes through the editor and the model, and
// Shift+F10 opens the menu once at the selected node's label.

#include "uifw/widgets/tree/CGenTreeCtrlMFCImpl.h"

#include "testsupport/ui/InputEvents.h"
#include "testsupport/ui/WidgetShots.h"
#include "testsupport/uifw/CTestGenTree.h"

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace QBUI;

namespace {

using qbtest::SendKey;

// Joins the googletest fixture with the sample tree, which provides the model and the node ids
// used below. The widget is built anew for each test, so no test sees nodes another one has
// loaded.
struct GenTreeView : ::testing::Test, SGenTreeSample {
    CGenTreeCtrlMFCImpl tree;

    void SetUp() override
    {
        tree.resize(240, 200);
        tree.InitImageList();
        tree.SetRootItem(model);
        tree.show();
        // Handles the pending show and layout events, so that the view has its geometry before a
        // test asks for row positions.
        QApplication::processEvents();
    }

    // Finds a node only once its parent's children have been loaded; FindNode returns 0 before
    // that. The tests therefore look an index up again after expanding.
    QModelIndex IndexOf(unsigned id) { return tree.IndexOfNode(tree.FindNode(CTestGenTree::KeyOf(id))); }
    // Reads the labels from the view's item model, not from the sample tree, so children not yet
    // fetched are missing from the list.
    QStringList Rows(const QModelIndex& parent)
    {
        QStringList out;
        const auto& m = tree.ItemModel();
        for (int r = 0; r < m.rowCount(parent); ++r) {
            out << m.index(r, 0, parent).data().toString();
        }
        return out;
    }
};

TEST_F(GenTreeView, ViewFetchesChildrenOnlyWhenItExpandsANode)
{
    const QModelIndex root = IndexOf(1);
    const auto& m = tree.ItemModel();
    ASSERT_TRUE(root.isValid());
    EXPECT_TRUE(m.hasChildren(root)) << "an expand button";
    EXPECT_TRUE(m.canFetchMore(root));
    // Children are announced but no rows exist yet. This combination makes QTreeView draw the
    // button and fetch the rows on expanding.
    EXPECT_EQ(m.rowCount(root), 0);

    tree.expand(root);  // as a click on the button does
    EXPECT_EQ(Rows(root), (QStringList{"Alpha", "Beta", "Gamma"}));
    EXPECT_TRUE(m.hasChildren(IndexOf(beta)));
    EXPECT_FALSE(m.hasChildren(IndexOf(gamma))) << "the button is the model's answer";
    EXPECT_EQ(tree.FindNode(CTestGenTree::KeyOf(b1)), 0u) << "children only of what is expanded";

    tree.expand(IndexOf(gamma));
    EXPECT_FALSE(m.hasChildren(IndexOf(gamma))) << "a node without children expands to nothing";
    tree.expand(IndexOf(beta));
    qbtest::SaveScreenshot(&tree, "gentree-lazy");
    EXPECT_EQ(Rows(IndexOf(beta)), (QStringList{"B1"}));
}

TEST_F(GenTreeView, SelectItemThreeLevelsDownOpensTheAncestors)
{
    // None of the levels between the root and this node has been loaded yet, so selecting it has
    // to fetch and expand them one after another.
    tree.SelectItem(model->Item(b111));
    const QModelIndex target = IndexOf(b111);
    ASSERT_TRUE(target.isValid());
    EXPECT_EQ(tree.currentIndex(), target);
    for (const unsigned id : {1u, beta, b1, b11}) {
        EXPECT_TRUE(tree.isExpanded(IndexOf(id))) << id;
    }
    EXPECT_FALSE(tree.isExpanded(IndexOf(alpha)));
    CGenUITreePtr m;
    SGenTreeKey key;
    ASSERT_TRUE(tree.GetSelection(m, key));
    EXPECT_EQ(key.Order(), b111);
}

TEST_F(GenTreeView, RefreshChildrenReachesTheView)
{
    tree.SelectItem(model->Item(beta));
    model->Delete(b1);
    model->Add(beta, L"Bz");
    model->Add(beta, L"Ba");
    tree.RefreshChildren(model->Item(beta));
    // Bz was added first, yet Ba is expected on top: the rows are not in the order of insertion.
    EXPECT_EQ(Rows(IndexOf(beta)), (QStringList{"Ba", "Bz"}));
    EXPECT_EQ(tree.FindNode(CTestGenTree::KeyOf(b11)), 0u);
}

TEST_F(GenTreeView, RenameInTheEditorGoesThroughTheModel)
{
    struct SCase {
        QString typed;
        QString shown;
    };
    // The order matters, as all the cases rename the same node. The two rejected texts come first
    // and must leave "Alpha"; the accepted one changes the name for good.
    const SCase cases[] = {{"", "Alpha"}, {"<refused>", "Alpha"}, {"Aleph", "Aleph"}};
    for (const auto& c : cases) {
        tree.EditItem(model->Item(alpha));
        QLineEdit* editor = tree.GetEditControl();
        ASSERT_NE(editor, nullptr) << c.typed.toStdString();
        editor->setText(c.typed);
        SendKey(editor, Qt::Key_Return);
        QApplication::processEvents();  // the delegate commits through a queued call
        // The editor must close after a rejected text as well, or the next round would find the
        // old one.
        EXPECT_EQ(tree.GetEditControl(), nullptr);
        EXPECT_EQ(IndexOf(alpha).data().toString(), c.shown) << c.typed.toStdString();
        EXPECT_EQ(QString::fromStdWString(model->Node(alpha).name), c.shown);
        EXPECT_EQ(tree.currentIndex(), IndexOf(alpha));
    }
    // This refusal comes before any editor exists, unlike the rejected text above, which is
    // refused on commit.
    model->canRename = false;
    tree.EditItem(model->Item(alpha));
    EXPECT_EQ(tree.GetEditControl(), nullptr) << "the model refused the editing";
}

TEST_F(GenTreeView, ShiftF10OpensTheMenuOnceAtTheLabel)
{
    tree.SelectItem(model->Item(alpha));
    tree.setFocus();
    SendKey(&tree, Qt::Key_F10, Qt::ShiftModifier);
    // An ASSERT, because the lines below read the first entry.
    ASSERT_EQ(model->menus.size(), 1u);
    EXPECT_EQ(model->menus[0].id, alpha);
    EXPECT_EQ(model->menus[0].owner, static_cast<void*>(&tree));
    const QRect row = tree.visualRect(IndexOf(alpha));
    // The left edge of the row at half its height, in screen coordinates. A row at top 20 with
    // height 16 gives 28 before mapping. The menu must match this height exactly, while its x only
    // has to lie between this point and the row's right end.
    const QPoint mid = tree.viewport()->mapToGlobal(QPoint(row.left(), row.top() + row.height() / 2));
    EXPECT_EQ(model->menus[0].point.y, mid.y());
    EXPECT_GT(model->menus[0].point.x, mid.x()) << "the label, after the icon";
    EXPECT_LT(model->menus[0].point.x, tree.viewport()->mapToGlobal(row.topRight()).x());
}

}  // namespace
