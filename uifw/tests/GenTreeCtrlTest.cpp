// The generic tree's logic over a control double: children loaded on expansion, the node index,
// SelectItem through missing levels, refreshing children, renaming and the context menu.

#include "testsupport/uifw/CTestGenTree.h"
#include "uifw/tree/CGenTreeCtrlBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace QBUI;

namespace {

// A tree control in memory: nodes with text, state, child count and children in order.
class CFakeTreeCtrl : public CGenTreeCtrlBase {
public:
    // One row of the control. It holds handles instead of nested nodes, so a row exists exactly as
    // long as its entry in the map.
    struct SFakeNode {
        std::wstring text;
        int image = -1;
        UINT state = 0;
        // The count announced through SetItemChildren, kept apart from kids. After SetUp beta has
        // a count of 1 and no kids: a button without loaded children.
        int childCount = 0;
        HGENNODE parent = 0;
        std::vector<HGENNODE> kids;
        bool expanded = false;
    };

    // Lookups go through at(), so a stale handle throws and fails the test instead of quietly
    // creating an empty row.
    std::map<HGENNODE, SFakeNode> nodes;
    // 0 means no node here and in editing and hit, matching what FindNode answers for an item
    // without a node.
    HGENNODE selected = 0;
    HGENNODE editing = 0;
    // The answer HitTest will give, set by a test before the mouse is used; 0 is a miss.
    HGENNODE hit = 0;
    SPoint hitPoint;
    bool focused = false;

    using CGenTreeCtrlBase::OnBeginLabelEdit;
    using CGenTreeCtrlBase::OnContextMenu;
    using CGenTreeCtrlBase::OnEndLabelEdit;

    // Throws std::out_of_range when the item has no node, because FindNode then gives 0 and no row
    // has that handle. Ask Shown first where absence is a legal outcome.
    SFakeNode& N(unsigned id) { return nodes.at(FindNode(CTestGenTree::KeyOf(id))); }
    bool Shown(unsigned id) const { return FindNode(CTestGenTree::KeyOf(id)) != 0; }
    // Texts in the order of kids, so the result also shows what the last SortChildren did.
    std::vector<std::wstring> ChildTexts(unsigned id)
    {
        std::vector<std::wstring> out;
        for (const HGENNODE k : N(id).kids) {
            out.push_back(nodes.at(k).text);
        }
        return out;
    }

    // Where the label of a node lies on the screen: 20 pixels a row.
    static SRect LabelOf(HGENNODE node) { return SRect{40, static_cast<int>(node) * 20, 90, static_cast<int>(node) * 20 + 16}; }

protected:
    HGENNODE InsertItem(const std::wstring& text, int image, HGENNODE parent) override
    {
        // Handles only count up and are not reused, even after DeleteAllItems. A handle the index
        // wrongly keeps after a delete can therefore not match a newer row.
        const HGENNODE node = m_next++;
        nodes[node] = SFakeNode{text, image, 0, 0, parent, {}, false};
        if (parent != GENTREE_ROOT) {
            nodes.at(parent).kids.push_back(node);
        }
        return node;
    }
    HGENNODE GetSelectedItem() override { return selected; }
    void Expand(HGENNODE node, bool expand) override
    {
        // The base class loads missing children in OnItemExpanding, so it is told before the flag
        // is set. Collapsing tells it nothing. The flag is set even when no child arrived, as with
        // gamma.
        if (expand) {
            OnItemExpanding(node);
        }
        nodes.at(node).expanded = expand;
    }
    void SetImageList(const CIndexedImageList* /*images*/) override {}
    void SelectNode(HGENNODE node) override { selected = node; }
    void EditLabel(HGENNODE node) override { editing = node; }
    void SetItemText(HGENNODE node, const std::wstring& text) override { nodes.at(node).text = text; }
    HGENNODE GetFirstChild(HGENNODE node) override
    {
        const auto& kids = nodes.at(node).kids;
        return kids.empty() ? 0 : kids.front();
    }
    HGENNODE GetNextSibling(HGENNODE node) override
    {
        const auto& n = nodes.at(node);
        // A top row is in no kids list, so there is nothing to search for a sibling.
        if (n.parent == GENTREE_ROOT) {
            return 0;
        }
        const auto& kids = nodes.at(n.parent).kids;
        // The node is always found here, because InsertItem and DeleteItem keep parent and kids in
        // step; it + 1 relies on that.
        const auto it = std::find(kids.begin(), kids.end(), node);
        return it + 1 == kids.end() ? 0 : *(it + 1);
    }
    void DeleteItem(HGENNODE node) override
    {
        std::vector<HGENNODE> pending{node};
        const HGENNODE parent = nodes.at(node).parent;
        // Only the deleted row itself has to be unlinked. The lists that name its descendants
        // disappear with their owners.
        if (parent != GENTREE_ROOT) {
            std::erase(nodes.at(parent).kids, node);
        }
        // Takes the whole subtree with an explicit stack. Children are pushed before erase, which
        // destroys the list being read. Deleting b1 with b11 and b111 loaded erases three entries.
        while (!pending.empty()) {
            const HGENNODE n = pending.back();
            pending.pop_back();
            for (const HGENNODE k : nodes.at(n).kids) {
                pending.push_back(k);
            }
            nodes.erase(n);
        }
    }
    void DeleteAllItems() override { nodes.clear(); }
    HGENNODE HitTest(SPoint point, UINT& hitFlags) override
    {
        hitPoint = point;
        hitFlags = hit ? TVHT_ONITEMLABEL : 0;
        return hit;
    }
    void SetItemState(HGENNODE node, UINT state, UINT mask) override
    {
        auto& s = nodes.at(node).state;
        // Bits outside the mask survive. With state 0x0200, setting 0x0010 under mask 0x0010 gives
        // 0x0210, and clearing it under the same mask gives 0x0200 again.
        s = (s & ~mask) | (state & mask);
    }
    // Reorders the kids list in place, so GetFirstChild and GetNextSibling follow the model's
    // order from then on.
    void SortChildren(HGENNODE node) override { SortByModel(nodes.at(node).kids); }
    void SetItemChildren(HGENNODE node, int count) override { nodes.at(node).childCount = count; }
    bool GetLabelScreenRect(HGENNODE node, SRect& rect) override
    {
        rect = LabelOf(node);
        return true;
    }
    void SetFocusToTree() override { focused = true; }
    // Shifts x by 1000 so that a screen point passed on without conversion shows up in hitPoint.
    SPoint ScreenToClient(SPoint screen) override { return SPoint{screen.x - 1000, screen.y}; }

private:
    // Starts at 1 to keep 0 free for "no node".
    HGENNODE m_next = 1;
};

// Gives each test a fresh tree over the sample model: item 1 at the top with alpha, beta and gamma
// below it, a1 under alpha, and the chain b1, b11, b111 under beta.
struct GenTreeFixture : ::testing::Test, SGenTreeSample {
    CFakeTreeCtrl tree;

    void SetUp() override
    {
        tree.InitImageList();
        tree.SetRootItem(model);
    }
};

TEST_F(GenTreeFixture, NewRootShowsChildrenWithButtonsAndLoadsGrandchildrenOnlyOnExpansion)
{
    EXPECT_EQ(tree.ChildTexts(1), (std::vector<std::wstring>{L"Alpha", L"Beta", L"Gamma"}));
    EXPECT_EQ(tree.N(beta).childCount, 1);
    EXPECT_EQ(tree.N(alpha).childCount, 1);
    EXPECT_EQ(tree.N(gamma).childCount, 0) << "the button comes from the model's answer";
    for (const unsigned id : {beta, alpha, gamma}) {
        EXPECT_TRUE(tree.N(id).kids.empty()) << id;
    }
    // The root and its three children; nothing deeper is indexed yet.
    EXPECT_EQ(tree.GetNodeCount(), 4u);

    tree.SelectItem(model->Item(1));  // expands the root
    EXPECT_FALSE(tree.Shown(b1)) << "no grandchild before its parent is expanded";
    EXPECT_FALSE(tree.Shown(a1));
    // One read of the root in total: its children were already there after SetUp, and expanding it
    // does not ask again.
    EXPECT_EQ(model->childrenRead, (std::vector<unsigned>{1}));

    tree.SelectItem(model->Item(b1));  // expands beta and B1
    EXPECT_TRUE(tree.Shown(b11));
    EXPECT_FALSE(tree.Shown(b111));
    EXPECT_FALSE(tree.Shown(a1));
    // Ancestors load from the top down, and the selected item is expanded too. b11 is shown as a
    // child of b1, but its own children have not been read.
    EXPECT_EQ(model->childrenRead, (std::vector<unsigned>{1, beta, b1}));

    tree.EnsureItemNode(model->Item(beta), false);
    tree.EnsureItemNode(model->Item(beta), true);
    EXPECT_EQ(model->childrenRead, (std::vector<unsigned>{1, beta, b1})) << "a second expansion reads nothing";
}

TEST_F(GenTreeFixture, NodeWithoutChildrenExpandsToNothing)
{
    tree.SelectItem(model->Item(1));
    // Counted once the root is expanded, so only gamma's expansion could change it.
    const std::size_t before = tree.GetNodeCount();
    tree.SelectItem(model->Item(gamma));
    EXPECT_TRUE(tree.N(gamma).expanded);
    EXPECT_TRUE(tree.N(gamma).kids.empty());
    EXPECT_EQ(tree.GetNodeCount(), before);
}

TEST_F(GenTreeFixture, SelectItemThreeLevelsDownLoadsAndExpandsAncestors)
{
    tree.SelectItem(model->Item(b111));
    ASSERT_TRUE(tree.Shown(b111));
    EXPECT_EQ(tree.selected, tree.FindNode(CTestGenTree::KeyOf(b111)));
    // b111 had no node at the start; each level has to be expanded before the next one can be
    // found.
    for (const unsigned id : {1u, beta, b1, b11}) {
        EXPECT_TRUE(tree.N(id).expanded) << id;
    }
    EXPECT_FALSE(tree.N(alpha).expanded);

    CGenUITreePtr selModel;
    SGenTreeKey key;
    ASSERT_TRUE(tree.GetSelection(selModel, key));
    EXPECT_EQ(selModel, model);
    EXPECT_EQ(key.Order(), b111);
    EXPECT_EQ(key.words[0], 7u) << "the first words are carried along";

    // alpha is still unexpanded, so EditItem has to load a1's node before it can open the editor
    // on it.
    tree.EditItem(model->Item(a1));
    EXPECT_EQ(tree.editing, tree.FindNode(CTestGenTree::KeyOf(a1)));
}

TEST_F(GenTreeFixture, ItemWithoutShownAncestorGetsNoNode)
{
    CFakeTreeCtrl empty;  // no root set
    empty.InitImageList();
    empty.SelectItem(model->Item(b1));
    EXPECT_EQ(empty.selected, 0u);
    EXPECT_EQ(empty.GetNodeCount(), 0u);

    // The item is fetched while it still exists, then deleted underneath. b11 has not been loaded,
    // so the tree must ask the model on the way up.
    const auto vanished = model->Item(b11);
    model->Delete(b11);
    tree.SelectItem(vanished);  // its model throws: nothing happens
    EXPECT_EQ(tree.selected, 0u);
    CGenUITreePtr m;
    SGenTreeKey k;
    EXPECT_FALSE(tree.GetSelection(m, k));
}

TEST_F(GenTreeFixture, RefreshChildrenRemovesDeletedAndInsertsNewAtSortedPlace)
{
    // Selecting b11 expands it as well, which loads b111. Deleting b1 then leaves three nodes for
    // the refresh to drop.
    tree.SelectItem(model->Item(b11));
    ASSERT_TRUE(tree.Shown(b111));
    model->Delete(b1);
    // Added in the order B0, Bz, Bm, so the expected B0, Bm, Bz can only come from sorting.
    const unsigned bNew = model->Add(beta, L"B0");
    const unsigned bLast = model->Add(beta, L"Bz");
    const unsigned bMid = model->Add(beta, L"Bm");
    // Gives B0 a child and leaves Bm without one, so their buttons must differ.
    model->Add(bNew, L"B0 child");
    tree.RefreshChildren(model->Item(beta));

    EXPECT_EQ(tree.ChildTexts(beta), (std::vector<std::wstring>{L"B0", L"Bm", L"Bz"}));
    EXPECT_FALSE(tree.Shown(b1));
    EXPECT_FALSE(tree.Shown(b11)) << "the subtree leaves the index";
    EXPECT_FALSE(tree.Shown(b111));
    EXPECT_TRUE(tree.Shown(bLast));
    EXPECT_TRUE(tree.Shown(bMid));
    EXPECT_TRUE(tree.N(bNew).kids.empty()) << "a new child's children wait for its expansion";
    EXPECT_EQ(tree.N(bNew).childCount, 1);
    EXPECT_EQ(tree.N(bMid).childCount, 0);
    EXPECT_EQ(tree.nodes.size(), tree.GetNodeCount()) << "control and index agree";

    // A node never expanded: only its button follows the model.
    const unsigned late = model->Add(gamma, L"Late");
    const std::size_t before = tree.GetNodeCount();
    tree.RefreshChildren(model->Item(gamma));
    EXPECT_EQ(tree.N(gamma).childCount, 1);
    EXPECT_EQ(tree.GetNodeCount(), before);
    // Selecting the new item is what finally expands gamma and loads it.
    tree.SelectItem(model->Item(late));
    EXPECT_TRUE(tree.Shown(late));
}

TEST_F(GenTreeFixture, RenameGoesThroughTheModel)
{
    tree.SelectItem(model->Item(1));
    const HGENNODE node = tree.FindNode(CTestGenTree::KeyOf(alpha));
    struct SCase {
        const wchar_t* text;  // null: editing cancelled
        const wchar_t* shown;
    };
    // The cases share one node, so the accepted name has to come last; the three before it must
    // leave Alpha in place.
    const SCase cases[] = {
        {L"", L"Alpha"},
        {nullptr, L"Alpha"},
        {L"<refused>", L"Alpha"},
        {L"Aleph", L"Aleph"},
    };
    for (const auto& c : cases) {
        // Cleared in each round, because the edit itself has to select the node again.
        tree.selected = 0;
        ASSERT_TRUE(tree.OnBeginLabelEdit(node));
        const std::wstring text = c.text ? c.text : L"";
        // A null pointer means cancelled, while a pointer to an empty string means the user
        // cleared the label. Both keep the old name.
        tree.OnEndLabelEdit(node, c.text ? &text : nullptr);
        EXPECT_EQ(tree.nodes.at(node).text, c.shown) << (c.text ? c.text : L"(cancelled)");
        EXPECT_EQ(model->Node(alpha).name, c.shown);
        EXPECT_EQ(tree.selected, node) << "the node is selected in every case";
    }

    model->canRename = false;
    EXPECT_FALSE(tree.OnBeginLabelEdit(node));
    // Switched back on so that the next refusal can only come from the deleted item.
    model->canRename = true;
    model->Delete(gamma);
    EXPECT_FALSE(tree.OnBeginLabelEdit(tree.FindNode(CTestGenTree::KeyOf(gamma)))) << "a vanished item refuses";
}

TEST_F(GenTreeFixture, KeyboardContextMenuOpensAtTheLabel)
{
    int owner = 0;
    // Windows sends -1, -1 as the position when the menu is asked for from the keyboard.
    tree.OnContextMenu(&owner, SPoint{-1, -1});
    EXPECT_TRUE(model->menus.empty()) << "nothing selected: no menu";

    tree.SelectItem(model->Item(alpha));
    const HGENNODE node = tree.selected;
    tree.OnContextMenu(&owner, SPoint{-1, -1});
    ASSERT_EQ(model->menus.size(), 1u);
    // The menu opens at the left edge, halfway down the 16-pixel label. For handle 3 the label
    // runs from 60 to 76, so y is 68.
    const SRect label = CFakeTreeCtrl::LabelOf(node);
    EXPECT_EQ(model->menus[0].id, alpha);
    EXPECT_EQ(model->menus[0].owner, &owner);
    EXPECT_EQ(model->menus[0].point.x, label.left);
    EXPECT_EQ(model->menus[0].point.y, label.top + 8);
    EXPECT_TRUE(tree.focused);

    // The mouse: the node under the point, which becomes selected; the point is kept.
    tree.hit = tree.FindNode(CTestGenTree::KeyOf(gamma));
    tree.OnContextMenu(&owner, SPoint{1300, 400});
    EXPECT_EQ(tree.hitPoint.x, 300) << "hit-tested in client coordinates";
    ASSERT_EQ(model->menus.size(), 2u);
    EXPECT_EQ(model->menus[1].id, gamma);
    EXPECT_EQ(model->menus[1].point.x, 1300);
    EXPECT_EQ(tree.selected, tree.hit);
    tree.hit = 0;
    // gamma is still selected, yet a click on empty space opens no menu: the mouse route does not
    // fall back on the selection.
    tree.OnContextMenu(&owner, SPoint{300, 400});
    EXPECT_EQ(model->menus.size(), 2u);
}

TEST_F(GenTreeFixture, OverlayBoldUpdateAndRemove)
{
    model->Node(gamma).overlay = 2;
    // Moves gamma from last to first in sort order, so an update that skipped sorting would be
    // noticed.
    model->Node(gamma).name = L"Aardvark";
    tree.UpdateItem(model->Item(gamma));
    // The overlay index sits in bits 8 to 11 of the state: 2 shifted left by 8 is 0x0200.
    EXPECT_EQ(tree.N(gamma).state & TVIS_OVERLAYMASK, 0x0200u);
    EXPECT_EQ(tree.ChildTexts(1).front(), L"Aardvark") << "the parent is sorted again";
    tree.SetItemBold(model->Item(gamma), true);
    // The whole state is compared, so the overlay must survive turning bold on and off.
    EXPECT_EQ(tree.N(gamma).state, 0x0210u);
    tree.SetItemBold(model->Item(gamma), false);
    EXPECT_EQ(tree.N(gamma).state, 0x0200u);

    // Loads b1 below beta, so that removing beta has a descendant to take out of the index.
    tree.SelectItem(model->Item(b1));
    EXPECT_TRUE(tree.RemoveItem(model->Item(beta)));
    EXPECT_FALSE(tree.Shown(b1));
    EXPECT_FALSE(tree.RemoveItemByKey(CTestGenTree::KeyOf(beta)));
    EXPECT_EQ(tree.nodes.size(), tree.GetNodeCount());

    // Releasing the images empties the tree as well, so no node is left that refers to them.
    tree.ReleaseImageList();
    EXPECT_EQ(tree.GetNodeCount(), 0u);
}

}  // namespace
