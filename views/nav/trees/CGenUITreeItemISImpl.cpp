/*
 * Implements nodes that hold a key and a filter and turn to the tree model for the rest. A node
 * listed by GetChildren also carries its item and the answer for its expand button, so showing it
 * needs no second read; one made from a key or as a parent starts without them. The filter is
 * passed from parent to child, which is how one filter governs a whole subtree.
 */
#include "views/nav/trees/CGenUITreeItemISImpl.h"

#include "core/errors/VQError.h"
#include "core/text/VQPathText.h"
#include "model/filters/CVQISFilterNullImpl.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISNameHelpers.h"
#include "views/nav/trees/CGenUITreeISImpl.h"

#include <utility>

namespace QBUI {

CGenUITreeItemISImpl::CGenUITreeItemISImpl(std::weak_ptr<CGenUITreeISImpl> tree, ULONGLONG id, CVQISFilterPtr filter,
                                           CVQISPtr read, int hasChildren)
    : m_tree(std::move(tree)), m_key(CGenUITreeISImpl::MakeTreeItemKey(id)), m_filter(std::move(filter)),
      m_read(std::move(read)), m_hasChildren(hasChildren)
{
}

ULONGLONG CGenUITreeItemISImpl::GetID() const { return m_key.Order(); }

std::shared_ptr<CGenUITreeISImpl> CGenUITreeItemISImpl::LockTree()
{
    auto tree = m_tree.lock();
    VQVerifyNotNull(tree);
    return tree;
}

// A kept item is answered even when the model is gone, and shows no change made by a later read.
CVQISPtr CGenUITreeItemISImpl::ReadItem() { return m_read ? m_read : LockTree()->ReadIS(GetID()); }

void CGenUITreeItemISImpl::GetKey(SGenTreeKey& key) { key = m_key; }

void CGenUITreeItemISImpl::GetText(std::wstring& text) { text = GetISDisplayName(ReadItem()); }

bool CGenUITreeItemISImpl::Rename(const std::wstring& text)
{
    const auto tree = LockTree();
    // Read before the name is judged, so an unreadable item throws rather than beeps.
    const CVQISPtr item = ReadItem();
    if (!IsValidObjectName(text)) {
        tree->Beep();
        return false;
    }
    SetISAlias(item, text);
    return true;
}

CGenUITreeItemI::ImagePtr CGenUITreeItemISImpl::GetIcon()
{
    const auto tree = LockTree();
    const CVQISPtr item = ReadItem();
    CISTreeIconSourceI* icons = tree->GetIconSource();
    return icons ? icons->GetIcon(item) : nullptr;
}

int CGenUITreeItemISImpl::GetOverlay()
{
    const auto tree = LockTree();
    // Read even when there is no icon source, so a failed read throws in that case too.
    const CVQISPtr item = ReadItem();
    CISTreeIconSourceI* icons = tree->GetIconSource();
    return icons ? icons->GetOverlay(item) : 0;
}

void CGenUITreeItemISImpl::GetChildren(std::vector<CGenUITreeItemPtr>& children)
{
    // Built apart and handed out last: the caller's array may hold this very node.
    std::vector<CGenUITreeItemPtr> found;
    const auto tree = LockTree();
    const CVQISPtr item = ReadItem();
    const ISIDArray& ids = item->GetChildIDs();
    if (!ids.empty()) {
        // Only the children the kinds keep (or leave to the item) are loaded.
        const std::vector<int> kinds = tree->JudgeByKind(ids, m_filter);
        std::vector<CVQISPtr> kept;
        // With kinds 1, 0 and -1, the first child is loaded and kept, the second is not loaded,
        // and the third is loaded and put to Accept. Without a filter all kinds are -1 and every
        // readable child stays.
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (kinds[i] == 0)
                continue;
            CVQISPtr child;
            if (FAILED(tree->GetSource()->GetIS(ids[i], child)) || !child)
                continue;
            if (kinds[i] == -1 && m_filter && !m_filter->Accept(child))
                continue;
            kept.push_back(std::move(child));
        }
        // Asked before the loop below, which moves the items out of kept.
        const std::vector<bool> buttons = tree->HaveShownChildren(kept, m_filter);
        found.reserve(kept.size());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            // Taken while kept[i] still owns the item; the push hands it over to the node.
            const ULONGLONG id = kept[i]->GetID();
            found.push_back(std::make_shared<CGenUITreeItemISImpl>(m_tree, id, m_filter, std::move(kept[i]),
                                                                   buttons[i] ? 1 : 0));
        }
    }
    children = std::move(found);
}

bool CGenUITreeItemISImpl::HasChildren()
{
    // The answer stays for the life of the node, so a later change of the children shows on a new
    // node only.
    if (m_hasChildren < 0)
        m_hasChildren = LockTree()->HaveShownChildren({ReadItem()}, m_filter).front() ? 1 : 0;
    return m_hasChildren != 0;
}

void CGenUITreeItemISImpl::GetParent(CGenUITreeItemPtr& parent)
{
    // A parent id of 0 marks a top item. The walk does not stop at the model's root node, and the
    // parent is not tested against the filter.
    const ULONGLONG parentId = ReadItem()->GetParentID();
    if (parentId == 0)
        parent.reset();
    else
        parent = std::make_shared<CGenUITreeItemISImpl>(m_tree, parentId, m_filter);
}

// Unlike LockTree this does not throw: a model already gone gives null.
void CGenUITreeItemISImpl::GetTree(CGenUITreePtr& tree) { tree = m_tree.lock(); }

// GetChildren passes this filter on to the nodes below, which are of the base class.
CGenUITreeItemISBkmFoldersImpl::CGenUITreeItemISBkmFoldersImpl(std::weak_ptr<CGenUITreeISImpl> tree, ULONGLONG id)
    : CGenUITreeItemISImpl(std::move(tree), id, std::make_shared<CVQISFilterNullImpl>())
{
}

} // namespace QBUI
