#pragma once
// One node of the tree that the storage-tree walk builds as it goes: an element of a
// storage and the storage that contains it. The walker keeps the folder path that leads
// to the current node (one text for the whole walk, so memory stays linear in the depth).

#include "core/storage/CVQStorageI.h"

#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace StgEnumHlpr {

struct CStgAFSTreeNodeValue {
    std::wstring name;       // within its storage; empty for the root
    LONG isStorage = 0;      // 1 for a sub-storage and the root
    LONG kind = 0;           // VQSTG_ELEM_FILE or VQSTG_ELEM_STORAGE; 0 for the root
    std::shared_ptr<CVQStorageI> storage; // containing storage; the walked storage for the root
};

class CStgAFSTreeNode {
public:
    CStgAFSTreeNode(CStgAFSTreeNodeValue value, CStgAFSTreeNode* parent, std::size_t indexInParent);
    // Frees the subtree without recursion: a deep tree never exhausts the stack.
    virtual ~CStgAFSTreeNode();
    CStgAFSTreeNode(const CStgAFSTreeNode&) = delete;
    CStgAFSTreeNode& operator=(const CStgAFSTreeNode&) = delete;

    CStgAFSTreeNode* AddChild(CStgAFSTreeNodeValue value);
    const CStgAFSTreeNodeValue& GetValue() const { return m_value; }
    CStgAFSTreeNode* GetParent() const { return m_parent; }
    // Lists the children of a storage node, once; raises CVQError when the sub-storage
    // cannot be opened. A folder already being walked above this node (reached again
    // through a symbolic link) is not listed a second time.
    virtual void Expand();

    CStgAFSTreeNode* FirstChild() const { return m_children.empty() ? nullptr : m_children.front().get(); }
    CStgAFSTreeNode* NextSibling() const;
    // Drops the subtree below the node once the walk has left it.
    void ReleaseChildren() { m_children.clear(); }

private:
    CStgAFSTreeNodeValue m_value;
    CStgAFSTreeNode* m_parent;
    std::size_t m_indexInParent;
    std::vector<std::unique_ptr<CStgAFSTreeNode>> m_children;
    bool m_expanded = false;
    // Device and inode of the disk folder the node lists, when its storage has one.
    std::optional<std::pair<dev_t, ino_t>> m_diskIdentity;
};

} // namespace StgEnumHlpr
