// Moving a category by dragging its node in the categories dialog, over a tree of the
// test's own: where a category may go, the highlight following the cursor, the drop moving
// it only where allowed, and the dragged category's picture.

#include "views/list/dnd/CDragFeatureSupportISCtgDlgImpl.h"

#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/dnd/CDragImagePixmap.h"
#include "uifw/widgets/host/CWidgetHostWnd.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>

using namespace QBUI;

namespace {

// The second half is 7 throughout, the value HasCategoryNode asks for; a reference with another
// one counts as not in the tree.
SISCtgRef Ctg(DWORD id) { return SISCtgRef{id, 7}; }

// Music (1) with Rock (2) and Jazz (3); Rock holds Live (4); Films (5) holds "JAZZ" (6).
class CTestCategoryTree : public CISCtgDragTreeI {
public:
    struct SNode {
        // 0 for a root, which is why no category may have the id 0.
        DWORD parent;
        std::wstring text;
    };

    CHostWndI* GetWindow() override { return &host; }
    // The point is ignored: a test sets hovered to say what lies under the cursor. With 0 there is
    // nothing, and the category is left as it was.
    bool HitTestCategory(SPoint, SISCtgRef& category) override
    {
        if (hovered == 0)
            return false;
        category = Ctg(hovered);
        return true;
    }
    bool CanDragCategory(const SISCtgRef& category) override { return category.first != 1; }
    void SelectCategory(const SISCtgRef& category) override { selected = category.first; }
    bool HasCategoryNode(const SISCtgRef& category) override
    {
        return category.second == 7 && nodes.count(category.first) != 0;
    }
    // Climbs from the node through its parents until it meets the ancestor or passes a root; a
    // node counts as below itself. Live goes 4, 2, 1, so it is below Rock and Music but not below
    // Jazz. An id the map lacks makes at() throw, so HasCategoryNode has to be asked first.
    bool IsSelfOrBelow(const SISCtgRef& node, const SISCtgRef& ancestor) override
    {
        for (DWORD at = node.first; at != 0; at = nodes.at(at).parent) {
            if (at == ancestor.first)
                return true;
        }
        return false;
    }
    std::wstring GetCategoryText(const SISCtgRef& category) override { return nodes.at(category.first).text; }
    // Direct children only, in the order of their ids: Music gives Rock and Jazz, but not Live.
    std::vector<std::wstring> GetChildTexts(const SISCtgRef& category) override
    {
        std::vector<std::wstring> texts;
        for (const auto& [id, node] : nodes) {
            if (node.parent == category.first)
                texts.push_back(node.text);
        }
        return texts;
    }
    void HighlightDropTarget(const SISCtgRef& category, bool on) override
    {
        // Switching off counts only for the category that is highlighted now, so a late switch-off
        // of the previous target cannot remove the new one's highlight.
        if (on)
            highlighted = category.first;
        else if (highlighted == category.first)
            highlighted = 0;
    }
    void MoveCategory(const SISCtgRef& category, const SISCtgRef& target) override
    {
        // Moves without any check, so a move that the drag support should have refused would show
        // in the tree.
        nodes.at(category.first).parent = target.first;
    }

    std::map<DWORD, SNode> nodes{{1, {0, L"Music"}}, {2, {1, L"Rock"}}, {3, {1, L"Jazz"}},
                                 {4, {2, L"Live"}},  {5, {0, L"Films"}}, {6, {5, L"JAZZ"}}};
    QWidget widget;
    QBUI::CWidgetHostWnd host{&widget, false};
    DWORD hovered = 0;
    DWORD selected = 0;
    DWORD highlighted = 0;
};

struct CategoryDrag : ::testing::Test {
    // The support is given a plain pointer to the tree. The tree is declared before it and so is
    // destroyed after it.
    CategoryDrag() { support.SetCategoryTree(&tree); }

    // Starts a drag in three steps: ask whether it may start, prepare it, then create its data.
    // Null means that the start was refused. The id stays in hovered afterwards, so a test sets
    // the next target itself.
    RKUIMFC::CDragFeaturePtr Drag(DWORD id)
    {
        tree.hovered = id;
        if (!support.CanStartDrag({0, 0}, RKUIMFC::kDragModeLeft))
            return nullptr;
        support.PrepareDrag(RKUIMFC::kDragModeLeft, {0, 0});
        RKUIMFC::CDragFeaturePtr data;
        support.CreateDragFeature(data, RKUIMFC::kDragModeLeft, {0, 0});
        return data;
    }
    bool Over(RKUIMFC::CDragTask& task, DWORD id)
    {
        tree.hovered = id;
        return support.CanDrop(task, {0, 0}, 0);
    }

    CTestCategoryTree tree;
    CDragFeatureSupportISCtgDlgImpl support{std::make_shared<RKUIMFC::CDragDropController>()};
};

TEST_F(CategoryDrag, ACategoryGoesNeitherBelowItselfNorWhereItsNameIs)
{
    struct SCase {
        const char* what;
        DWORD source;
        DWORD target;
        bool allowed;
    };
    // Jazz (3) may not go to Films (5), which already holds JAZZ, but may go to Rock (2), whose
    // one child is Live. Rock may go to Films, since no child there has its name.
    const SCase cases[] = {
        {"onto itself", 2, 2, false},
        {"onto a node below it", 2, 4, false},
        {"onto its present parent", 2, 1, false},
        {"where a child has its name in another case", 3, 5, false},
        {"onto a sibling", 3, 2, true},
        {"onto another root", 2, 5, true},
        {"a node the tree does not hold", 9, 5, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(support.CanDropCategory(Ctg(c.source), Ctg(c.target)), c.allowed);
    }
}

TEST_F(CategoryDrag, TheHighlightFollowsTheCursorAndTheDropMovesOnlyWhereAllowed)
{
    EXPECT_EQ(Drag(0), nullptr) << "no node under the cursor";
    EXPECT_EQ(Drag(1), nullptr) << "the tree does not let this one go";
    const RKUIMFC::CDragFeaturePtr data = Drag(3);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetKind(), 5002u);
    EXPECT_EQ(tree.selected, 3u);
    RKUIMFC::CDragTask task(data, RKUIMFC::kDragModeLeft, &support);

    // A refused target is highlighted all the same: the highlight tells what is under the cursor,
    // the return value whether a drop is allowed.
    EXPECT_FALSE(Over(task, 5));
    EXPECT_EQ(tree.highlighted, 5u);
    EXPECT_TRUE(Over(task, 2));
    EXPECT_EQ(tree.highlighted, 2u);
    EXPECT_FALSE(Over(task, 0));
    EXPECT_EQ(tree.highlighted, 0u);

    // The target changes without a call of CanDrop, and the last one was over no node. Both drops
    // therefore show that Drop finds and checks its target itself and does not rely on an earlier
    // answer.
    tree.hovered = 5;
    support.Drop(data, {0, 0}, 0);
    EXPECT_EQ(tree.nodes.at(3).parent, 1u) << "refused";
    tree.hovered = 2;
    support.Drop(data, {0, 0}, 0);
    EXPECT_EQ(tree.nodes.at(3).parent, 2u);
    support.OnDragLeave();
    EXPECT_EQ(tree.highlighted, 0u);
}

TEST_F(CategoryDrag, TheDraggedCategoryShowsItsText)
{
    const RKUIMFC::CDragFeaturePtr data = Drag(4);
    ASSERT_NE(data, nullptr);
    const auto image = std::dynamic_pointer_cast<QBUI::CDragImagePixmap>(data->CreateDragImage());
    ASSERT_NE(image, nullptr);
    const QImage pixels = image->Pixmap().toImage();
    // Colours are compared only at fixed points near the edge. How the text is drawn depends on
    // the font, so it goes into the screenshot and is not compared here.
    EXPECT_EQ(pixels.pixelColor(0, 0), QColor(100, 100, 100));
    EXPECT_EQ(pixels.pixelColor(pixels.width() / 2, 2).blue(), 150) << "the frame's fill";
    QLabel label;
    label.setPixmap(image->Pixmap());
    label.show();
    qbtest::SaveScreenshot(&label, "drag_image_category");
}

} // namespace
