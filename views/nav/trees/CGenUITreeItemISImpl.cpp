#include "views/nav/trees/CGenUITreeItemISImpl.h"

#include "core/errors/VQError.h"
#include "core/text/VQPathText.h"
#include "model/cursors/CVQISCursorIDArrayImpl.h"
#include "model/filters/CVQISFilterNullImpl.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISNameHelpers.h"
#include "views/nav/trees/CGenUITreeISImpl.h"

#include <utility>

namespace QBUI {

CGenUITreeItemISImpl::CGenUITreeItemISImpl(std::weak_ptr<CGenUITreeISImpl> tree, ULONGLONG id, CVQISFilterPtr filter,
                                           CVQISPtr read)
    : m_tree(std::move(tree)), m_key(CGenUITreeISImpl::MakeTreeItemKey(id)), m_filter(std::move(filter)),
      m_read(std::move(read))
{
}

ULONGLONG CGenUITreeItemISImpl::GetID() const { return m_key.Order(); }

std::shared_ptr<CGenUITreeISImpl> CGenUITreeItemISImpl::LockTree()
{
    auto tree = m_tree.lock();
    VQVerifyNotNull(tree);
    return tree;
}

CVQISPtr CGenUITreeItemISImpl::ReadItem() { return m_read ? m_read : LockTree()->ReadIS(GetID()); }

void CGenUITreeItemISImpl::GetKey(SGenTreeKey& key) { key = m_key; }

void CGenUITreeItemISImpl::GetText(std::wstring& text) { text = GetISDisplayName(ReadItem()); }

bool CGenUITreeItemISImpl::Rename(const std::wstring& text)
{
    const auto tree = LockTree();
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
        CVQISCursorIDArrayImpl cursor(ids, tree->GetSource());
        ThrowIfFailed(cursor.MoveFirst());
        found.reserve(ids.size());
        while (!cursor.IsEOF()) {
            CVQISPtr child;
            if (SUCCEEDED(cursor.GetCurrent(child)) && child && (!m_filter || m_filter->Accept(child)))
                found.push_back(std::make_shared<CGenUITreeItemISImpl>(m_tree, child->GetID(), m_filter, child));
            if (cursor.MoveNext() != S_OK)
                break;
        }
        found.shrink_to_fit();
    }
    children = std::move(found);
}

void CGenUITreeItemISImpl::GetParent(CGenUITreeItemPtr& parent)
{
    const ULONGLONG parentId = ReadItem()->GetParentID();
    if (parentId == 0)
        parent.reset();
    else
        parent = std::make_shared<CGenUITreeItemISImpl>(m_tree, parentId, m_filter);
}

void CGenUITreeItemISImpl::GetTree(CGenUITreePtr& tree) { tree = m_tree.lock(); }

CGenUITreeItemISBkmFoldersImpl::CGenUITreeItemISBkmFoldersImpl(std::weak_ptr<CGenUITreeISImpl> tree, ULONGLONG id)
    : CGenUITreeItemISImpl(std::move(tree), id, std::make_shared<CVQISFilterNullImpl>())
{
}

} // namespace QBUI
