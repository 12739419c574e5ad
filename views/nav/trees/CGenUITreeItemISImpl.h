#pragma once
// One node of an item tree: the item's key, the filter of its children, and its model
// held weakly. Every operation reads the item again through the model (CVQError when it
// cannot: the tree catches it around each call), except on a node made from its parent's
// children: that one keeps the item read with them. The tree uses those nodes at once and
// fetches a node again by its key for every later operation.

#include "model/filters/CVQISFilterI.h"
#include "uifw/tree/CGenUITreeI.h"

#include <memory>

namespace QBUI {

class CGenUITreeISImpl;

class CGenUITreeItemISImpl : public CGenUITreeItemI {
public:
    // read: the item already read for the node (empty: each operation reads it).
    // hasChildren: the answer of HasChildren when already known (-1: asked when needed).
    CGenUITreeItemISImpl(std::weak_ptr<CGenUITreeISImpl> tree, ULONGLONG id, CVQISFilterPtr filter,
                         CVQISPtr read = {}, int hasChildren = -1);

    ULONGLONG GetID() const;
    const CVQISFilterPtr& GetFilter() const { return m_filter; }

    void GetKey(SGenTreeKey& key) override;
    // The alias, or the path part when there is none.
    void GetText(std::wstring& text) override;
    // A name that IsValidObjectName refuses beeps and changes nothing (false); otherwise it
    // becomes the alias.
    bool Rename(const std::wstring& text) override;
    ImagePtr GetIcon() override;
    int GetOverlay() override;
    // The children the filter accepts, in stored order; unreadable children are left out.
    // The filter judges them by their kinds, read for all of them at once; only the kept
    // ones are loaded, and their expand buttons are answered together.
    void GetChildren(std::vector<CGenUITreeItemPtr>& children) override;
    // Whether a child passes the filter (CGenUITreeISImpl::HaveShownChildren).
    bool HasChildren() override;
    void GetParent(CGenUITreeItemPtr& parent) override;
    void GetTree(CGenUITreePtr& tree) override;

    // The node's item (CVQError when it cannot be read).
    CVQISPtr ReadItem();

private:
    std::shared_ptr<CGenUITreeISImpl> LockTree();

    std::weak_ptr<CGenUITreeISImpl> m_tree;
    SGenTreeKey m_key;
    CVQISFilterPtr m_filter;
    CVQISPtr m_read;
    int m_hasChildren;
};

// The node of a bookmark folder tree's root: it shows every child (the null filter).
class CGenUITreeItemISBkmFoldersImpl : public CGenUITreeItemISImpl {
public:
    CGenUITreeItemISBkmFoldersImpl(std::weak_ptr<CGenUITreeISImpl> tree, ULONGLONG id);
};

} // namespace QBUI
