#pragma once
// The logic of the generic tree: shows any tree model, a node's children loaded when it is
// first expanded (its expand button comes from the model's HasChildren), with a two-way index between the control's nodes and the model's keys. It talks
// to the control only through the protected control operations, which a window binding
// implements; the binding calls the On... handlers for the control's own events.

#include "core/uicontext/CVQUICntxI.h"
#include "uifw/images/CIndexedImageList.h"
#include "uifw/tree/CGenUITreeI.h"
#include "uifw/tree/CRKAppViewUICallbackI.h"

#include <cstdint>
#include <unordered_map>
#include <string>
#include <vector>

namespace QBUI {

// A node of the control; 0 is no node.
using HGENNODE = std::uintptr_t;
// The control's invisible root, parent of the top nodes.
inline constexpr HGENNODE GENTREE_ROOT = ~static_cast<HGENNODE>(0);

// Node states and hit flags, with the values the views are written against.
inline constexpr UINT TVIS_DROPHILITED = 0x0008;
inline constexpr UINT TVIS_BOLD = 0x0010;
inline constexpr UINT TVIS_OVERLAYMASK = 0x0F00;
inline constexpr UINT TVHT_ONITEMICON = 0x0002;
inline constexpr UINT TVHT_ONITEMLABEL = 0x0004;
inline constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
inline constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
inline constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;

// Gives the overlay managers of the item views the tree's image list.
class CGenTreeCtrlOverlaysI {
public:
    virtual ~CGenTreeCtrlOverlaysI() = default;
    virtual CIndexedImageList& GetOverlayImageList() = 0;
};

class CGenTreeCtrlBase : public CGenTreeCtrlOverlaysI {
public:
    ~CGenTreeCtrlBase() override = default;

    CIndexedImageList& GetOverlayImageList() override { return m_images; }

    void InitImageList();
    void ReleaseImageList();
    void SetCallback(CRKAppViewUICallbackI* callback) { m_callback = callback; }
    CRKAppViewUICallbackI* GetCallback() const { return m_callback; }
    // The UI context whose wait state covers an expansion; may be empty.
    void SetUICntx(CVQUICntxPtr cntx) { m_uiCntx = std::move(cntx); }

    void SetRootItem(const CGenUITreePtr& model);
    // False when nothing is selected or the item cannot be fetched.
    bool GetSelection(CGenUITreePtr& model, SGenTreeKey& key);
    bool HitTestItem(SPoint point, CGenUITreePtr& model, SGenTreeKey& key, UINT& hitFlags);
    void EnsureItemNode(const CGenUITreeItemPtr& item, bool expand);
    void SelectItem(const CGenUITreeItemPtr& item);
    void EditItem(const CGenUITreeItemPtr& item);
    void SetItemBold(const CGenUITreeItemPtr& item, bool bold);
    // Marks the item's node as the target of a drop (or no longer); nothing without a node.
    void SetDropHighlight(const CGenUITreeItemPtr& item, bool on);
    void UpdateItem(const CGenUITreeItemPtr& item);
    void RefreshChildren(const CGenUITreeItemPtr& item);
    bool RemoveItem(const CGenUITreeItemPtr& item);
    bool RemoveItemByKey(const SGenTreeKey& key);

    // The node showing the key, 0 for none.
    HGENNODE FindNode(const SGenTreeKey& key) const;
    std::size_t GetNodeCount() const { return m_byNode.size(); }

protected:
    // Control operations.
    virtual HGENNODE InsertItem(const std::wstring& text, int image, HGENNODE parent) = 0;
    virtual HGENNODE GetSelectedItem() = 0;
    // Expanding runs OnItemExpanding first, as the control's expanding notification does.
    virtual void Expand(HGENNODE node, bool expand) = 0;
    // Null takes the list away.
    virtual void SetImageList(const CIndexedImageList* images) = 0;
    virtual void SelectNode(HGENNODE node) = 0;
    virtual void EditLabel(HGENNODE node) = 0;
    virtual void SetItemText(HGENNODE node, const std::wstring& text) = 0;
    virtual HGENNODE GetFirstChild(HGENNODE node) = 0;
    virtual HGENNODE GetNextSibling(HGENNODE node) = 0;
    virtual void DeleteItem(HGENNODE node) = 0;
    virtual void DeleteAllItems() = 0;
    virtual HGENNODE HitTest(SPoint point, UINT& hitFlags) = 0;
    virtual void SetItemState(HGENNODE node, UINT state, UINT mask) = 0;
    // Orders the node's children as SortByModel orders them.
    virtual void SortChildren(HGENNODE node) = 0;
    virtual void SetItemChildren(HGENNODE node, int count) = 0;
    // The label's rectangle in screen coordinates; false when the node is not laid out.
    virtual bool GetLabelScreenRect(HGENNODE node, SRect& rect) = 0;
    virtual void SetFocusToTree() = 0;
    virtual SPoint ScreenToClient(SPoint screen) = 0;

    // Events of the control.
    void OnItemExpanding(HGENNODE node);
    // False refuses the editing.
    bool OnBeginLabelEdit(HGENNODE node);
    // text is null when the editing was cancelled.
    void OnEndLabelEdit(HGENNODE node, const std::wstring* text);
    // A point of (-1, -1) comes from the keyboard.
    void OnContextMenu(void* owner, SPoint screenPoint);

    // Sorts sibling nodes with their model's Compare; nodes whose item cannot be fetched go last.
    void SortByModel(std::vector<HGENNODE>& nodes);
    bool IsSorting() const { return m_sorting; }

private:
    struct SNodeRec {
        bool childrenInserted = false;
        SGenTreeKey key;
        CGenUITreePtr model;
    };

    HGENNODE InsertNode(const CGenUITreeItemPtr& item, HGENNODE parent);
    // Inserts the item's children below its node, once, and sorts them.
    void InsertChildren(const CGenUITreeItemPtr& item, HGENNODE node);
    // Null when the node has no record or its model no longer gives the item.
    CGenUITreeItemPtr FetchItem(HGENNODE node, CGenUITreePtr* model = nullptr);
    // The item's node; 0 for none, and when the item fails.
    HGENNODE NodeOfItem(const CGenUITreeItemPtr& item) const;
    bool ModelAndKeyOf(HGENNODE node, CGenUITreePtr& model, SGenTreeKey& key);
    // Loads and expands the item's ancestors; the item's node, 0 for none.
    HGENNODE ExpandToItem(const CGenUITreeItemPtr& item);
    void SortNode(HGENNODE node);
    void RemoveSubtree(HGENNODE node);
    void ClearIndex();

    CIndexedImageList m_images;
    // Hashed, not ordered: nothing walks them in order, and a node of 100,000 children
    // looks each one up several times while it expands.
    std::unordered_map<HGENNODE, SNodeRec> m_byNode;
    std::unordered_map<std::uint64_t, HGENNODE> m_byKey;
    // While an expanding node's children are sorted: the items its model just gave for them.
    std::unordered_map<HGENNODE, CGenUITreeItemPtr> m_known;
    CRKAppViewUICallbackI* m_callback = nullptr;
    CVQUICntxPtr m_uiCntx;
    bool m_sorting = false;
};

}  // namespace QBUI
