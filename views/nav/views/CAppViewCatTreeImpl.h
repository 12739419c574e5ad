#pragma once
// The catalogue tree (view kind 2): one tree showing, side by side at its top, the folder
// tree of the open catalogue (discs, folders, archives) and the tree of its bookmark
// folders. Selecting a node while the tree is the active view shows the node in a list (a
// folder in the catalogue folder list, a new one on a Ctrl+click; a bookmark folder in the
// bookmark-folder list), makes it current and publishes it as the selection and the
// navigation list. The tree follows the item-view model: a new current item is selected
// (its ancestors expanded), deleted items go, changed items are renamed, sorted and
// filled again. While items are dragged over it, a node rested on for a second after
// coming from another node expands.
//
// Its own changes to the item-view model carry its hint (ObserverHint); it ignores the
// model's messages with that hint.

#include "app/views/CAppViewISI.h"
#include "model/item/CVQCatModuleISI.h"
#include "uifw/mvc/CMFCViewport.h"
#include "uifw/tree/CGenUITreeI.h"
#include "uifw/tree/CRKAppViewUICallbackI.h"
#include "uifw/widgets/tree/CGenTreeCtrlMFCImpl.h"
#include "views/list/base/CVQAppViewBaseImpl.h"
#include "views/list/dnd/CVQAppViewDragSupportISViewI.h"
#include "views/nav/views/SCatTreeViewEnv.h"

#include <QPointer>

#include <memory>

class CVQAppModelCatalogImpl;
class CVQAppModelISViewImpl;
class CVQMVCMsgISChangedImpl;
class QWidget;

namespace RKUIMFC {
class CDragStartTV;
class CTreeCtrlDraggingExpander;
}

namespace QBUI {

class CGenUITreeISImpl;
class CGenUITreeISBkmFoldersImpl;
class CISUICallbackImpl;
class CCatTreeIconSource;

class CAppViewCatTreeImpl : public CVQAppViewBaseImpl,
                            public CAppViewISI,
                            public CVQAppViewDragSupportISViewI,
                            public RKMVC::CMFCViewport,
                            public CRKAppViewUICallbackI {
public:
    static constexpr int kIconId = 141;
    static constexpr UINT kTitleId = 5154;
    static constexpr int kTreeControlId = 1;

    CAppViewCatTreeImpl(int viewId, SCatTreeViewEnv env);
    ~CAppViewCatTreeImpl() override;

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    std::wstring GetTitle() override;
    // The viewport observes the item-view model from now on; the drop support (when the
    // environment makes one) takes the view's window.
    void OnCreated() override;

    // Fills both trees for the catalogue, expands the catalogue's root and selects it when
    // nothing is selected. The error's code, the view unloaded, when filling fails.
    HRESULT Initialise(const std::shared_ptr<CVQCatalog>& catalog) override;
    // Empties the tree and lets both models go.
    void Release() override;

    // CAppViewISI
    bool CanSelectAll() override { return false; }
    bool EditItemLabel(const CVQISPtr& item) override;
    void SelectAll() override {}
    // Selects the first key's node; false for none or when it has no node.
    bool SelectItems(const SISKeyArray& keys) override;
    // The selected node's item, focused and alone; false when no node is selected. Drags from
    // the tree carry it.
    bool GetSelection(SISKey& focused, SISKeyArray& keys) override;
    bool GetFocusedIS(SISKey&) override { return false; }

    // The item-view model's messages: 5002, 5004 and 5006.
    void Update(RKMVC::CSubjectI* subject, int hint, RKMVC::CMessageI* message) override;

    // CRKAppViewUICallbackI (the tree control)
    void OnSetFocus() override;
    void OnKillFocus() override {}
    void OnLButtonDown(UINT flags, SPoint point) override;
    void OnKeyDown(UINT, UINT, UINT) override { m_clicked = false; }
    bool PreTranslateMessage(const SMsg&) override { return false; }

    // The view's side of item drags (screen points), for its drop support: the three
    // notifications drive the dragging expander.
    void ViewDragOver(SPoint screenPoint, UINT keyState) override;
    void ViewDragEnter() override;
    void ViewDragLeave() override;
    // The item of the node whose icon or label is under the point; false for none.
    bool GetItemAtPoint(SPoint screenPoint, CVQISPtr& item) override;
    void HighlightDropTarget(const CVQISPtr& item, bool on) override;

    // The node's tree model and tree item of the item: the catalogue tree for an item
    // below the discs, the bookmark tree for one below the bookmark folders; false for
    // any other and on any error.
    bool FindTreeItemForIS(ULONGLONG id, CVQCatModuleISI& module, CGenUITreePtr* model, CGenUITreeItemPtr* item);

    CGenTreeCtrlMFCImpl* GetTree() const { return m_tree.data(); }
    bool IsLoaded() const { return m_loaded; }
    int ObserverHint() const { return m_hint; }

protected:
    QWidget* CreateViewWidget(QWidget* parent) override;

private:
    void FillTrees(const std::shared_ptr<CVQCatalog>& catalog);
    void OnTreeSelChanged();
    void OpenFolderInList(const SGenTreeKey& key, bool forceNew);
    void OpenBkmFolder(const SGenTreeKey& key);
    // The reference of the selected node's item; false for none.
    bool SelectedRef(SISKey& ref);
    void PublishSelection();
    void PublishNavigationList();
    void ActivateOnUse();
    bool IsActiveView();
    // The model a node belongs to (one of the two), else null.
    std::shared_ptr<CGenUITreeISImpl> ModelOf(const CGenUITreePtr& model) const;
    void SelectCurrentItem();
    // Selects the model's current item when the tree has a node for it; false otherwise.
    bool SelectCurrentFolder();
    void RemoveDeleted(const SISKeyArray& keys);
    void UpdateChanged(const CVQMVCMsgISChangedImpl& message);

    SCatTreeViewEnv m_env;
    int m_hint;
    std::weak_ptr<CVQAppModelCatalogImpl> m_catalogModel;
    std::weak_ptr<CVQAppModelISViewImpl> m_isViewModel;
    QPointer<CGenTreeCtrlMFCImpl> m_tree;
    std::shared_ptr<CGenUITreeISImpl> m_items;
    std::shared_ptr<CGenUITreeISBkmFoldersImpl> m_bookmarks;
    std::unique_ptr<CISUICallbackImpl> m_itemMenu;
    std::unique_ptr<CCatTreeIconSource> m_icons;
    std::unique_ptr<RKUIMFC::CDragStartTV> m_dragStart;
    std::shared_ptr<RKUIMFC::CDragFeatureSupportI> m_dropSupport;
    std::unique_ptr<RKUIMFC::CTreeCtrlDraggingExpander> m_expander;
    bool m_loaded = false;
    bool m_clicked = false;
};

using CAppViewCatTreePtr = std::shared_ptr<CAppViewCatTreeImpl>;

} // namespace QBUI
