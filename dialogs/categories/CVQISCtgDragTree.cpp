/*
 * Answers a category drag's questions about the tree by translating between the drag's two-half
 * references and the tree's nodes. Calls that need a node go through NodeOf, and on its 0 they do
 * nothing or give an empty or false answer. Drag permission, highlighting and moves are passed on
 * by record id, leaving the lookup to the tree.
 */
#include "dialogs/categories/CVQISCtgDragTree.h"

#include "dialogs/categories/CVQISCategoriesCtrl.h"

#include <QPoint>

CVQISCtgDragTree::CVQISCtgDragTree(CVQISCategoriesCtrl& tree) : m_tree(tree), m_host(&tree, false) {}

QBUI::SISCtgRef CVQISCtgDragTree::RefOf(ULONGLONG id)
{
    // The low 32 bits go into first and the high 32 into second: id 0x100000002 becomes the pair
    // 2, 1.
    return QBUI::SISCtgRef{static_cast<DWORD>(id & 0xFFFFFFFFu), static_cast<DWORD>(id >> 32)};
}

ULONGLONG CVQISCtgDragTree::IdOf(const QBUI::SISCtgRef& category)
{
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined.
    return (static_cast<ULONGLONG>(category.second) << 32) | category.first;
}

HCTGNODE CVQISCtgDragTree::NodeOf(const QBUI::SISCtgRef& category) const
{
    HCTGNODE node = 0;
    // A record outlives its node, so GetHandleById can succeed with node 0 for a deleted category;
    // ItemOf is therefore asked as well.
    if (category.IsNull() || !m_tree.GetHandleById(IdOf(category), node) || !m_tree.ItemOf(node))
        return 0;
    return node;
}

bool CVQISCtgDragTree::HitTestCategory(SPoint point, QBUI::SISCtgRef& category)
{
    const QPoint at = m_tree.viewport()->mapFromGlobal(QPoint(point.x, point.y));
    // itemAt takes viewport coordinates; a point outside the viewport counts as no hit, and
    // category is then left unchanged.
    const QTreeWidgetItem* item = m_tree.viewport()->rect().contains(at) ? m_tree.itemAt(at) : nullptr;
    ULONGLONG id = 0;
    if (!item || !m_tree.GetIdByHandle(m_tree.NodeOf(item), id))
        return false;
    category = RefOf(id);
    return true;
}

bool CVQISCtgDragTree::CanDragCategory(const QBUI::SISCtgRef& category)
{
    return m_tree.CanDragCategory(IdOf(category));
}

void CVQISCtgDragTree::SelectCategory(const QBUI::SISCtgRef& category)
{
    if (const HCTGNODE node = NodeOf(category))
        m_tree.SelectNode(node);
}

bool CVQISCtgDragTree::HasCategoryNode(const QBUI::SISCtgRef& category) { return NodeOf(category) != 0; }

bool CVQISCtgDragTree::IsSelfOrBelow(const QBUI::SISCtgRef& node, const QBUI::SISCtgRef& ancestor)
{
    const HCTGNODE top = NodeOf(ancestor);
    // Climbs from node towards the root, starting with node itself. With root 1, A 2 below it and
    // B 3 below A, asking whether B is below A visits 3, then 2, and answers true.
    for (HCTGNODE at = NodeOf(node); at != 0 && top != 0; at = m_tree.GetParentNode(at)) {
        if (at == top)
            return true;
    }
    return false;
}

std::wstring CVQISCtgDragTree::GetCategoryText(const QBUI::SISCtgRef& category)
{
    const HCTGNODE node = NodeOf(category);
    return node ? m_tree.GetNodeText(node) : std::wstring();
}

std::vector<std::wstring> CVQISCtgDragTree::GetChildTexts(const QBUI::SISCtgRef& category)
{
    std::vector<std::wstring> texts;
    if (const HCTGNODE node = NodeOf(category)) {
        for (const HCTGNODE child : m_tree.GetChildNodes(node))
            texts.push_back(m_tree.GetNodeText(child));
    }
    return texts;
}

void CVQISCtgDragTree::HighlightDropTarget(const QBUI::SISCtgRef& category, bool on)
{
    m_tree.SetDropHighlightById(IdOf(category), on);
}

void CVQISCtgDragTree::MoveCategory(const QBUI::SISCtgRef& category, const QBUI::SISCtgRef& target)
{
    m_tree.MoveCategoryNode(IdOf(category), IdOf(target));
}
