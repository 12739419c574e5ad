/*
 * Keeps a tree control in step with its models through two maps, one from node to key and model,
 * one from key order to node. InsertNode fills both, and RemoveSubtree and ClearIndex empty them,
 * so they must change together. Outside a running sort no items are held: an operation on a node
 * fetches its item from the model again and does nothing when the item is gone. Expansion runs
 * from OnItemExpanding through InsertChildren and InsertNode to SortNode, whose control operation
 * is meant to order the nodes as SortByModel does. InitImageList empties the tree, so it has to
 * come before SetRootItem.
 */
#include "uifw/tree/CGenTreeCtrlBase.h"

#include "core/errors/VQError.h"
#include "uifw/routing/VQHandlerGuard.h"

#include <algorithm>
#include <unordered_set>

namespace QBUI {

namespace {

constexpr UINT kImageListFlags = 0x0018 | 0x0001;  // 24-bit colour with mask

// Enters the UI context's wait state for its lifetime.
class CWaitScope {
public:
    // Keeps a bare pointer, so the caller's shared pointer must hold the context until the scope
    // ends. With an empty one both ends do nothing.
    explicit CWaitScope(const CVQUICntxPtr& cntx) : m_cntx(cntx.get())
    {
        if (m_cntx) {
            m_cntx->BeginWait();
        }
    }
    ~CWaitScope()
    {
        if (m_cntx) {
            m_cntx->EndWait();
        }
    }
    // A copy would call EndWait a second time for one BeginWait.
    CWaitScope(const CWaitScope&) = delete;
    CWaitScope& operator=(const CWaitScope&) = delete;

private:
    CVQUICntxI* m_cntx;
};

// The item must not be null. A CVQError from the model passes through to the caller.
SGenTreeKey KeyOf(const CGenUITreeItemPtr& item)
{
    SGenTreeKey key;
    item->GetKey(key);
    return key;
}

}  // namespace

void CGenTreeCtrlBase::InitImageList()
{
    m_images.CreateList(16, 16, kImageListFlags);
    SetImageList(&m_images);
    // Nodes carry image indexes into the list that was just replaced, so they go, and the index
    // goes with them.
    DeleteAllItems();
    ClearIndex();
}

void CGenTreeCtrlBase::ReleaseImageList()
{
    // The control lets go of the list before it is created anew. The control's items are not
    // deleted here, but with the index cleared FindNode no longer finds them.
    SetImageList(nullptr);
    m_images.CreateList(16, 16, kImageListFlags);
    ClearIndex();
}

void CGenTreeCtrlBase::ClearIndex()
{
    m_byNode.clear();
    m_byKey.clear();
}

// Only the last two words decide: {1, 0, 7, 2} and {9, 0, 7, 2} both have the order
// 0x0000000200000007 and find the same node.
HGENNODE CGenTreeCtrlBase::FindNode(const SGenTreeKey& key) const
{
    const auto it = m_byKey.find(key.Order());
    return it == m_byKey.end() ? 0 : it->second;
}

HGENNODE CGenTreeCtrlBase::NodeOfItem(const CGenUITreeItemPtr& item) const
{
    if (!item) {
        return 0;
    }
    try {
        return FindNode(KeyOf(item));
    } catch (const CVQError&) {
        // A failing item is treated like one that is not shown, so callers only have to test for
        // 0.
        return 0;
    }
}

HGENNODE CGenTreeCtrlBase::InsertNode(const CGenUITreeItemPtr& item, HGENNODE parent)
{
    std::wstring text;
    item->GetText(text);
    const int image = m_images.GetIconIndex(item->GetIcon());
    const HGENNODE node = InsertItem(text, image, parent);
    // The expand button from the model's answer; the children come when it is expanded.
    SetItemChildren(node, item->HasChildren() ? 1 : 0);
    const int overlay = item->GetOverlay();
    if (overlay != 0) {
        // The overlay index goes into bits 8 to 11: overlay 3 becomes 0x0300. Only 1 to 15 fit; 16
        // would be masked to 0.
        SetItemState(node, (static_cast<UINT>(overlay) << 8) & TVIS_OVERLAYMASK, TVIS_OVERLAYMASK);
    }
    SNodeRec rec;
    rec.key = KeyOf(item);
    item->GetTree(rec.model);
    const std::uint64_t order = rec.key.Order();
    m_byNode.emplace(node, std::move(rec));
    // If two nodes have the same key order, the later one takes the entry while both keep their
    // records. RemoveSubtree allows for this.
    m_byKey[order] = node;
    return node;
}

void CGenTreeCtrlBase::InsertChildren(const CGenUITreeItemPtr& item, HGENNODE node)
{
    const auto rec = m_byNode.find(node);
    if (rec == m_byNode.end() || rec->second.childrenInserted) {
        return;
    }
    std::vector<CGenUITreeItemPtr> children;
    item->GetChildren(children);
    // Set only after GetChildren has returned, so if the model throws there, the next expansion
    // tries again.
    rec->second.childrenInserted = true;
    if (children.empty()) {
        // The model had announced children but gave none, so the expand button is taken away.
        SetItemChildren(node, 0);
        return;
    }
    // Reserving may rehash the map and invalidate rec, so rec must not be used from here on.
    m_byNode.reserve(m_byNode.size() + children.size());
    m_byKey.reserve(m_byKey.size() + children.size());
    m_known.reserve(children.size());
    try {
        for (const auto& child : children) {
            // The sort below compares the items just read instead of fetching each again.
            m_known.emplace(InsertNode(child, node), child);
        }
        // Sorted while m_known is still filled; SortByModel reads the items from there.
        SortNode(node);
    } catch (...) {
        // Emptied on failure too, or a later sort would use outdated items for these nodes.
        m_known.clear();
        throw;
    }
    m_known.clear();
}

// Writes the model only on success, so a caller that gets an item also has its model. A CVQError
// from the model is not caught here.
CGenUITreeItemPtr CGenTreeCtrlBase::FetchItem(HGENNODE node, CGenUITreePtr* model)
{
    const auto it = m_byNode.find(node);
    if (it == m_byNode.end() || !it->second.model) {
        return nullptr;
    }
    CGenUITreeItemPtr item;
    if (!it->second.model->GetItem(it->second.key, item) || !item) {
        return nullptr;
    }
    if (model) {
        *model = it->second.model;
    }
    return item;
}

void CGenTreeCtrlBase::SetRootItem(const CGenUITreePtr& model)
{
    if (!model) {
        return;
    }
    RunHandlerGuarded(L"CGenTreeCtrlBase::SetRootItem", [&] {
        CGenUITreeItemPtr root;
        model->GetRootItem(root);
        if (!root) {
            return;
        }
        // Nothing is cleared first, so each call adds another top node. The root's children are
        // loaded at once, without waiting for an expansion.
        InsertChildren(root, InsertNode(root, GENTREE_ROOT));
    });
}

// The outputs count only when this returns true: the model may already be filled in when GetKey
// throws.
bool CGenTreeCtrlBase::ModelAndKeyOf(HGENNODE node, CGenUITreePtr& model, SGenTreeKey& key)
{
    if (node == 0) {
        return false;
    }
    try {
        const auto item = FetchItem(node, &model);
        if (!item) {
            return false;
        }
        item->GetKey(key);
        return true;
    } catch (const CVQError&) {
        return false;
    }
}

bool CGenTreeCtrlBase::GetSelection(CGenUITreePtr& model, SGenTreeKey& key)
{
    return ModelAndKeyOf(GetSelectedItem(), model, key);
}

bool CGenTreeCtrlBase::HitTestItem(SPoint point, CGenUITreePtr& model, SGenTreeKey& key, UINT& hitFlags)
{
    // The flags are filled in even when the result is false, so a caller can still tell where a
    // miss landed.
    hitFlags = 0;
    return ModelAndKeyOf(HitTest(point, hitFlags), model, key);
}

void CGenTreeCtrlBase::OnItemExpanding(HGENNODE node)
{
    // Loading children now would change the tree while the control is sorting it.
    if (m_sorting) {
        return;
    }
    // Only the node's own children: each of them answers for its expand button itself.
    const auto rec = m_byNode.find(node);
    if (rec == m_byNode.end() || rec->second.childrenInserted) {
        return;
    }
    // Entered only after the early returns, so expanding a loaded node again shows no wait state.
    CWaitScope wait(m_uiCntx);
    RunUserActionGuarded(L"CGenTreeCtrlBase::OnItemExpanding", [&] {
        if (const auto item = FetchItem(node)) {
            InsertChildren(item, node);
        }
    });
}

// Recurses to the top before expanding anything, so levels open from the root downwards. With root
// and A shown and B wanted below A, expanding root and then A loads B, and the second lookup finds
// it. If the top item has no node, nothing can be loaded.
void CGenTreeCtrlBase::EnsureItemNode(const CGenUITreeItemPtr& item, bool expand)
{
    if (!item) {
        return;
    }
    RunHandlerGuarded(L"CGenTreeCtrlBase::EnsureItemNode", [&] {
        CGenUITreeItemPtr parent;
        item->GetParent(parent);
        const SGenTreeKey key = KeyOf(item);
        HGENNODE node = FindNode(key);
        if (parent) {
            // Every ancestor gets the same expansion, and missing levels are loaded on the way.
            EnsureItemNode(parent, expand);
        }
        if (node == 0) {
            node = FindNode(key);
        }
        if (node != 0) {
            Expand(node, expand);
        }
    });
}

HGENNODE CGenTreeCtrlBase::ExpandToItem(const CGenUITreeItemPtr& item)
{
    if (!item) {
        return 0;
    }
    try {
        // This expands the item itself as well as its ancestors.
        EnsureItemNode(item, true);
        return FindNode(KeyOf(item));
    } catch (const CVQError&) {
        return 0;
    }
}

void CGenTreeCtrlBase::SelectItem(const CGenUITreeItemPtr& item)
{
    if (const HGENNODE node = ExpandToItem(item)) {
        SelectNode(node);
    }
}

void CGenTreeCtrlBase::EditItem(const CGenUITreeItemPtr& item)
{
    if (const HGENNODE node = ExpandToItem(item)) {
        EditLabel(node);
    }
}

void CGenTreeCtrlBase::SetItemBold(const CGenUITreeItemPtr& item, bool bold)
{
    // Does not load missing levels, unlike SelectItem. An item without a node is skipped and the
    // state is not remembered for a node inserted later.
    if (const HGENNODE node = NodeOfItem(item)) {
        SetItemState(node, bold ? TVIS_BOLD : 0, TVIS_BOLD);
    }
}

void CGenTreeCtrlBase::SetDropHighlight(const CGenUITreeItemPtr& item, bool on)
{
    if (const HGENNODE node = NodeOfItem(item)) {
        SetItemState(node, on ? TVIS_DROPHILITED : 0, TVIS_DROPHILITED);
    }
}

void CGenTreeCtrlBase::UpdateItem(const CGenUITreeItemPtr& item)
{
    const HGENNODE node = NodeOfItem(item);
    if (node == 0) {
        return;
    }
    RunHandlerGuarded(L"CGenTreeCtrlBase::UpdateItem", [&] {
        std::wstring text;
        item->GetText(text);
        SetItemText(node, text);
        // Set even for overlay 0, unlike in InsertNode, so that an overlay the item no longer has
        // is cleared.
        SetItemState(node, (static_cast<UINT>(item->GetOverlay()) << 8) & TVIS_OVERLAYMASK, TVIS_OVERLAYMASK);
        CGenUITreeItemPtr parent;
        item->GetParent(parent);
        // A new text may change the order among the siblings, so they are sorted again. A top node
        // has no parent node and stays where it is.
        const HGENNODE parentNode = parent ? FindNode(KeyOf(parent)) : 0;
        if (parentNode != 0) {
            SortNode(parentNode);
        }
    });
}

void CGenTreeCtrlBase::RefreshChildren(const CGenUITreeItemPtr& item)
{
    const HGENNODE node = NodeOfItem(item);
    if (node == 0) {
        return;
    }
    RunHandlerGuarded(L"CGenTreeCtrlBase::RefreshChildren", [&] {
        const auto own = m_byNode.find(node);
        if (own == m_byNode.end() || !own->second.childrenInserted) {
            // Not loaded yet: the next expansion reads them; only the button may change.
            SetItemChildren(node, item->HasChildren() ? 1 : 0);
            return;
        }
        std::vector<CGenUITreeItemPtr> children;
        item->GetChildren(children);
        // Matches the shown nodes against the model by key order. With 1, 2, 3 shown and 2, 3, 4
        // given, 4 is inserted and 1 removed, while 2 and 3 keep their nodes and whatever is
        // loaded below them.
        std::unordered_set<std::uint64_t> modelKeys;
        modelKeys.reserve(children.size());
        for (const auto& child : children) {
            const SGenTreeKey key = KeyOf(child);
            modelKeys.insert(key.Order());
            if (FindNode(key) == 0) {
                InsertNode(child, node);
            }
        }
        // Collected first and removed afterwards, because deleting a node during the walk would
        // break the step to its next sibling.
        std::vector<HGENNODE> gone;
        for (HGENNODE c = GetFirstChild(node); c != 0; c = GetNextSibling(c)) {
            const auto rec = m_byNode.find(c);
            if (rec == m_byNode.end() || modelKeys.count(rec->second.key.Order()) == 0) {
                gone.push_back(c);
            }
        }
        for (const HGENNODE c : gone) {
            RemoveSubtree(c);
        }
        SetItemChildren(node, children.empty() ? 0 : 1);
        SortNode(node);
    });
}

// Drops the index entries of the whole subtree with a stack of its own, so depth costs no call
// stack. The control's node is deleted last, since the walk needs its children to be there.
void CGenTreeCtrlBase::RemoveSubtree(HGENNODE node)
{
    std::vector<HGENNODE> pending{node};
    while (!pending.empty()) {
        const HGENNODE n = pending.back();
        pending.pop_back();
        for (HGENNODE c = GetFirstChild(n); c != 0; c = GetNextSibling(c)) {
            pending.push_back(c);
        }
        const auto rec = m_byNode.find(n);
        if (rec != m_byNode.end()) {
            const auto byKey = m_byKey.find(rec->second.key.Order());
            // The key may belong to another node by now, and that node's entry must stay.
            if (byKey != m_byKey.end() && byKey->second == n) {
                m_byKey.erase(byKey);
            }
            m_byNode.erase(rec);
        }
    }
    DeleteItem(node);
}

bool CGenTreeCtrlBase::RemoveItem(const CGenUITreeItemPtr& item)
{
    if (!item) {
        return false;
    }
    try {
        return RemoveItemByKey(KeyOf(item));
    } catch (const CVQError&) {
        return false;
    }
}

bool CGenTreeCtrlBase::RemoveItemByKey(const SGenTreeKey& key)
{
    const HGENNODE node = FindNode(key);
    if (node == 0) {
        return false;
    }
    RemoveSubtree(node);
    return true;
}

bool CGenTreeCtrlBase::OnBeginLabelEdit(HGENNODE node)
{
    try {
        CGenUITreePtr model;
        const auto item = FetchItem(node, &model);
        return item && model->CanRename(item);
    } catch (const CVQError&) {
        return false;
    }
}

void CGenTreeCtrlBase::OnEndLabelEdit(HGENNODE node, const std::wstring* text)
{
    RunUserActionGuarded(L"CGenTreeCtrlBase::OnEndLabelEdit", [&] {
        if (text && !text->empty()) {
            const auto item = FetchItem(node);
            // The label changes only when the model accepts the name; a cancelled or empty edit
            // never asks it.
            if (item && item->Rename(*text)) {
                SetItemText(node, *text);
            }
        }
    });
    SelectNode(node);
}

void CGenTreeCtrlBase::OnContextMenu(void* owner, SPoint screenPoint)
{
    SetFocusToTree();
    HGENNODE node = 0;
    SPoint point = screenPoint;
    if (screenPoint.x == -1 && screenPoint.y == -1) {
        node = GetSelectedItem();
        SRect label;
        if (node == 0 || !GetLabelScreenRect(node, label)) {
            return;
        }
        // From the keyboard the menu opens at the label's left edge, halfway down: top 100 and
        // bottom 116 give 108.
        point = SPoint{label.left, label.top + (label.bottom - label.top) / 2};
    } else {
        UINT flags = 0;
        // The hit test takes client coordinates, while the menu is given the screen point.
        node = HitTest(ScreenToClient(screenPoint), flags);
    }
    if (node == 0) {
        return;
    }
    SelectNode(node);
    RunUserActionGuarded(L"CGenTreeCtrlBase::OnContextMenu", [&] {
        CGenUITreePtr model;
        const auto item = FetchItem(node, &model);
        if (item) {
            model->ShowContextMenu(item, owner, point);
        }
    });
}

void CGenTreeCtrlBase::SortNode(HGENNODE node)
{
    m_sorting = true;
    try {
        SortChildren(node);
    } catch (...) {
        // The flag must fall on failure too, or OnItemExpanding would ignore every later
        // expansion.
        m_sorting = false;
        throw;
    }
    m_sorting = false;
}

void CGenTreeCtrlBase::SortByModel(std::vector<HGENNODE>& nodes)
{
    // Each item is fetched once, not once per comparison.
    struct SEntry {
        HGENNODE node;
        CGenUITreePtr model;
        CGenUITreeItemPtr item;
    };
    std::vector<SEntry> entries;
    entries.reserve(nodes.size());
    for (const HGENNODE n : nodes) {
        SEntry e{n, nullptr, nullptr};
        const auto known = m_known.find(n);
        // A node in m_known also needs its record, which holds the model. Other nodes get the end
        // iterator and are fetched from their model below.
        const auto rec = known == m_known.end() ? m_byNode.end() : m_byNode.find(n);
        if (rec != m_byNode.end() && rec->second.model) {
            e.item = known->second;
            e.model = rec->second.model;
        } else {
            try {
                e.item = FetchItem(n, &e.model);
            } catch (const CVQError&) {
                // Without an item the node sorts to the end, and the others are still sorted.
                e.item = nullptr;
            }
        }
        entries.push_back(std::move(e));
    }
    const auto less = [](const SEntry& a, const SEntry& b) {
        if (!a.item || !b.item) {
            return a.item && !b.item;
        }
        if (a.model != b.model) {
            // Items of different models cannot be compared, so neither goes before the other.
            return false;
        }
        try {
            return a.model->Compare(a.item, b.item) < 0;
        } catch (const CVQError&) {
            // A failed comparison counts as equal, so the sort can go on.
            return false;
        }
    };
    // Models mostly give their children in order already: one pass finds that.
    if (std::is_sorted(entries.begin(), entries.end(), less)) {
        return;
    }
    // Stable, so siblings that compare equal keep their present order.
    std::stable_sort(entries.begin(), entries.end(), less);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        nodes[i] = entries[i].node;
    }
}

}  // namespace QBUI
