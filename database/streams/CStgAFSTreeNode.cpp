/*
 * Builds a tree of storage elements on demand: Expand opens the storage behind a node, lists it
 * and adds one child per element. Each child keeps the listed storage, through which its own
 * Expand later opens it by name. Parent pointers serve the search for loops, and the index in the
 * parent serves NextSibling.
 */
#include "database/streams/CStgAFSTreeNode.h"

#include "core/storage/CVQFSBindableStorageI.h"
#include "core/files/VQFSStat.h"
#include "platform/win/StrConv.h"

namespace StgEnumHlpr {

namespace {

// Device and inode name a folder whichever path leads to it. A storage without a disk path, or a
// failed stat, gives nullopt, and Expand then skips the loop check for that node.
std::optional<std::pair<dev_t, ino_t>> DiskIdentity(const std::shared_ptr<CVQStorageI>& storage)
{
    const auto bindable = VQQueryInterface<CVQFSBindableStorageI>(storage, IID_CVQFSBindableStorageI);
    std::wstring path;
    if (!bindable || FAILED(bindable->GetFSPath(path)))
        return std::nullopt;
    SVQFSStat st;
    if (!VQStat(qbwin::WideToUtf8(path), true, st))
        return std::nullopt;
    return std::make_pair(st.device, st.inode);
}

} // namespace

CStgAFSTreeNode::CStgAFSTreeNode(CStgAFSTreeNodeValue value, CStgAFSTreeNode* parent, std::size_t indexInParent)
    : m_value(std::move(value)), m_parent(parent), m_indexInParent(indexInParent)
{
}

CStgAFSTreeNode::~CStgAFSTreeNode()
{
    // Each node is stripped of its children before it dies, so its own destructor finds nothing to
    // do and the nesting depth costs heap, not stack.
    std::vector<std::unique_ptr<CStgAFSTreeNode>> pending = std::move(m_children);
    while (!pending.empty()) {
        std::unique_ptr<CStgAFSTreeNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto& child : node->m_children)
            pending.push_back(std::move(child));
        node->m_children.clear();
    }
}

CStgAFSTreeNode* CStgAFSTreeNode::AddChild(CStgAFSTreeNodeValue value)
{
    m_children.push_back(std::make_unique<CStgAFSTreeNode>(std::move(value), this, m_children.size()));
    return m_children.back().get();
}

CStgAFSTreeNode* CStgAFSTreeNode::NextSibling() const
{
    // Of three children the last has index 2, and 2 + 1 >= 3 answers null.
    if (!m_parent || m_indexInParent + 1 >= m_parent->m_children.size())
        return nullptr;
    return m_parent->m_children[m_indexInParent + 1].get();
}

void CStgAFSTreeNode::Expand()
{
    if (m_expanded)
        return;
    // Set before anything can throw: a node that failed to open is not tried again and stays
    // without children.
    m_expanded = true;
    if (!m_value.isStorage)
        return;

    std::shared_ptr<CVQStorageI> listed = m_value.storage;
    if (m_parent) {
        const HRESULT hr = m_value.storage->CreateStorage(m_value.name, VQSTG_OPEN_EXISTING, listed);
        if (FAILED(hr))
            throw CVQError(hr, std::wstring());
        VQVerifyNotNull(listed);
    }

    // A symbolic link can lead back to a folder that is being walked above: listing it
    // again would never end.
    m_diskIdentity = DiskIdentity(listed);
    if (m_diskIdentity) {
        for (const CStgAFSTreeNode* up = m_parent; up; up = up->m_parent) {
            // Only ancestors are compared, so two sibling links to one folder are both listed.
            if (up->m_diskIdentity == m_diskIdentity)
                return;
        }
    }

    SElementInfoExList elements;
    listed->GetElementsInfo(0, elements);
    m_children.reserve(elements.size());
    for (SElementInfoEx& element : elements) {
        CStgAFSTreeNodeValue child;
        child.name = std::move(element.name);
        child.isStorage = element.kind == VQSTG_ELEM_FILE ? 0 : 1;
        child.kind = element.kind;
        child.storage = listed;
        AddChild(std::move(child));
    }
}

} // namespace StgEnumHlpr
