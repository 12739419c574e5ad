#pragma once
// The base of the three item list views (catalogue folder, bookmark folder, search results):
// a child window with the view bar across its top and three displays of the same rows (list
// id 1, thumbnails id 2, report id 3), of which one is shown. It observes the item-view
// model and turns its item messages into row updates, keeps the model's selection in step
// with the shown display while it is the active view, and builds the items of the row menu
// and of the default command. The derived view says where the rows come from and how it
// reacts to added, changed and deleted items.
//
// A change the view itself makes to the model carries its own hint (ObserverHint): the
// view ignores the added (5003) and changed (5004) messages with that hint, never a
// deletion (5006).

#include "app/views/CAppViewISI.h"
#include "model/collections/CVQISColEx.h"
#include "uifw/mvc/CMFCViewport.h"
#include "uifw/tree/CRKAppViewUICallbackI.h"
#include "views/list/base/CVQAppViewBaseImpl.h"
#include "views/list/columns/CISListColumnsMgrI.h"
#include "views/list/displays/CISListViewCallbackI.h"
#include "views/list/displays/CVQISListCtrlWrapperBase.h"
#include "views/list/dnd/CVQAppViewDragSupportISViewI.h"
#include "views/list/lists/SCatListViewEnv.h"

#include <functional>
#include <memory>

class CVQAppModelCatalogImpl;
class CVQAppModelISViewImpl;
class CVQMVCMsgISAddedImpl;
class CVQMVCMsgISChangedImpl;
class CVQMVCMsgISDeletedImpl;
class QToolBar;

namespace RKUIMFC {
class CAppCommandsInfoI;
class CContextCmdFilterI;
}

namespace QBUI {

class CISListViewBarCtrl;
class CISUICallbackI;

// The three displays of a list view, made as children of the view's window.
struct SCatListDisplays {
    CVQISListCtrlWrapperBase* list = nullptr;
    CVQISListCtrlWrapperBase* thumbs = nullptr;
    CVQISListCtrlWrapperBase* report = nullptr;
};

// What the row menu and the default command act on: the items, the view's extra commands
// (not owned; may be null) and the commands it allows (null: all).
struct SCatListCommandTarget {
    std::shared_ptr<CVQISColEx> items;
    RKUIMFC::CAppCommandsInfoI* extra = nullptr;
    std::shared_ptr<RKUIMFC::CContextCmdFilterI> filter;
};

class CAppViewCatListBaseImpl : public CVQAppViewBaseImpl,
                                public CAppViewISI,
                                public RKMVC::CMFCViewport,
                                public CRKAppViewUICallbackI,
                                public CISListViewCallbackI,
                                public CVQAppViewDragSupportISViewI {
public:
    static constexpr int kBarHeight = 36;
    static constexpr UINT kBarControlId = 0xFFF0;
    static constexpr int kListDisplayId = 1;
    static constexpr int kThumbsDisplayId = 2;
    static constexpr int kReportDisplayId = 3;

    CAppViewCatListBaseImpl(int viewId, int iconId, SCatListViewEnv env);
    ~CAppViewCatListBaseImpl() override;

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;

    // CAppViewI: the viewport observes the item-view model from now on.
    void OnCreated() override;
    // CAppViewI: the view's own bytes in the layout file: its view mode, the columns of its
    // list and report displays and what the derived view keeps (SaveViewState), each part
    // with its length. Bytes that are not a list view's throw (the layout is not used then).
    void SaveState(CVQCADataWriteI& out) override;
    void LoadState(CVQCADataReadI& in) override;

    // CVQAppViewI: attaches the rows to the displays and fills them; the error's code (the
    // view stays empty) or the last failing attach's result.
    HRESULT Initialise(const std::shared_ptr<CVQCatalog>& catalog) override;
    void Release() override;

    // CAppViewISI
    bool CanSelectAll() override { return true; }
    bool EditItemLabel(const CVQISPtr& item) override;
    void SelectAll() override;
    bool SelectItems(const SISKeyArray& keys) override;
    bool GetSelection(SISKey& focused, SISKeyArray& keys) override;
    bool GetFocusedIS(SISKey& key) override;

    // The item-view model's messages.
    void Update(RKMVC::CSubjectI* subject, int hint, RKMVC::CMessageI* message) override;

    // CRKAppViewUICallbackI (the displays' controls)
    void OnSetFocus() override;
    void OnKillFocus() override {}
    void OnLButtonDown(UINT flags, SPoint point) override;
    void OnKeyDown(UINT, UINT, UINT) override {}
    bool PreTranslateMessage(const SMsg&) override { return false; }

    // CISListViewCallbackI (the displays and the bar)
    const SISListColumnSet& GetColumnSet() override { return m_columnSet; }
    void ShowRowContextMenu(const SISKey& key, const QPoint& screenPoint) override;
    bool OnKeyDown(int key, int repeatCount, Qt::KeyboardModifiers modifiers) override;
    void ShowHeaderMenu(const QPoint& screenPoint) override;
    void OnSortChanged(int columnId, bool ascending) override;
    void SetViewMode(UINT command) override;
    UINT GetViewMode() override;
    unsigned GetRowCount() override { return GetItemCount(); }
    void OnSelectionChanged() override;
    bool CanRename(const SISKey& key) override;
    void Rename(const SISKey& key, const std::wstring& text) override;
    void ExecuteDisplayCommand(UINT command) override;
    void UpdateDisplayCommandUI(UINT command, bool& enabled, bool& checked) override;
    void OnDefaultAction() override;
    void OnRButtonDown(const QPoint& point) override;

    // CVQAppViewDragSupportISViewI: the row under a screen point of the shown display, its
    // drop highlight; the notifications are not used.
    void ViewDragOver(SPoint, UINT) override {}
    void ViewDragEnter() override {}
    void ViewDragLeave() override {}
    bool GetItemAtPoint(SPoint point, CVQISPtr& item) override;
    void HighlightDropTarget(const CVQISPtr& item, bool on) override;
    // The view's part in drags (made by OnCreated); empty without a drag controller.
    const std::shared_ptr<RKUIMFC::CDragFeatureSupportI>& GetDragSupport() const { return m_dragSupport; }

    // The hint of the view's own changes to the item-view model (unique per view).
    int ObserverHint() const { return m_hint; }
    bool IsInitialised() const { return m_initialised; }
    CVQISListCtrlWrapperBase* GetCurrentDisplay() const { return m_current; }
    const SCatListDisplays& GetDisplays() const { return m_displays; }
    CISListViewBarCtrl* GetViewBar() const { return m_bar; }
    const SISKeyArray& GetRememberedSelection() const { return m_remembered; }

    // Clears the selection, selects and focuses the key's row and, with scroll, shows it;
    // false on an error.
    bool SelectItem(const SISKey& key, bool scroll);
    // Becomes the manager's active view, makes its folder current, brings back (or takes)
    // the selection and publishes its rows to the navigation context.
    void Activate();

protected:
    // The displays as children of the view's window (the list, thumbnail and report
    // displays over this view's callbacks); a test gives its own.
    virtual SCatListDisplays CreateDisplays(QWidget* parent);

    virtual CISListDataAccessPtr GetDataAccess() = 0;
    // Fills the rows from the view's source again.
    virtual void ReloadContents() {}
    // Reads the rows the view shows again, of the same source (an item in them changed).
    virtual void RereadContents() { ReloadContents(); }
    // True when the view opened the item itself (the default command then does not run).
    virtual bool OpenItem(const SISKey&) { return false; }
    virtual bool CanGoUp() { return false; }
    virtual void UpdateViewBarCaption() {}
    // Keys of the view (Qt key code); true when handled.
    virtual bool OnViewKey(int, Qt::KeyboardModifiers, const SISKey&) { return false; }
    // The items of the row menu of the key when the view has its own; false: the selection.
    virtual bool GetContextTarget(const SISKey&, std::shared_ptr<CVQISColEx>&, RKUIMFC::CAppCommandsInfoI*&,
                                  std::shared_ptr<RKUIMFC::CContextCmdFilterI>&)
    {
        return false;
    }
    unsigned GetItemCount();
    virtual void MakeFolderCurrent() {}
    virtual void AddViewBarControls(QToolBar&) {}
    virtual void OnItemsAdded(const CVQMVCMsgISAddedImpl&) {}
    virtual void OnItemsChanged(const CVQMVCMsgISChangedImpl&) {}
    virtual void OnItemsDeleted(const CVQMVCMsgISDeletedImpl&) {}
    // What the derived view keeps in the layout file besides the displays' state.
    virtual void SaveViewState(CVQCADataWriteI&) {}
    virtual void LoadViewState(CVQCADataReadI&) {}

    QWidget* CreateViewWidget(QWidget* parent) override;

    // Reloads the shown display and, with select and rows, selects the key's row (the first
    // row for the null key) and remembers the selection.
    void ShowItem(const SISKey& key, bool select);
    void ReloadAndShow(const SISKey& key, bool select);
    // Reloads the rows and selects the row of the first selected one (the last row when it
    // is gone past the end).
    void RefreshKeepFocus();
    // While the view is the active one: the selection goes to the item-view model (toModel)
    // and is remembered.
    void SyncSelection(bool toModel);
    void ApplySort(bool keepSelection, int columnId, bool ascending);
    void SwitchDisplay(CVQISListCtrlWrapperBase* display);
    void RunDefaultCommand(const SISKey& key);
    // Resets the rows of the changed items (attributes or their detail changed), then sorts
    // again and refreshes; whether a row changed.
    bool UpdateChangedRows(const CVQMVCMsgISChangedImpl& message);
    // The items of the row menu and default command: the view's own target, else the
    // selected items (with the view's extra commands and filter when it answered without
    // items).
    SCatListCommandTarget GetCommandTarget(const SISKey& key);
    // Has the view manager update the view's record (its title and icon).
    void UpdateInManager();
    // The navigation context gets the keys of the rows, in row order.
    void PublishRowsToNavigation();
    // The navigation follows the view's rows unless the view stands in a tab behind another.
    std::function<bool()> LeadsNavigation();
    bool IsBehindAnotherView();
    // Redraws the shown display when one of the changed items has a row; whether one has.
    bool RedrawChangedRows(const CVQMVCMsgISChangedImpl& message);
    void SetDefaultColumnPreset(int preset) { m_columnSet.defaultPreset = preset; }
    // Sets the displays up with the view's drag support: the list display takes the column
    // layout of the model's (none: the default columns).
    void InitialiseDisplays(const CAppViewCatListBaseImpl* model);
    bool IsActiveView();

    const SCatListViewEnv& Env() const { return m_env; }
    std::shared_ptr<CVQAppModelCatalogImpl> CatalogModel() const { return m_catalogModel.lock(); }
    std::shared_ptr<CVQAppModelISViewImpl> ISViewModel() const { return m_isViewModel.lock(); }

private:
    friend class CCatListViewWnd;
    void LayoutDisplay();
    void SetUpViewBar();
    void ApplyRename(const SISKey& key, const std::wstring& text);
    // The renamed row chosen and focused again (the keyboard focus only when the list had it).
    void RefocusRenamed(const SISKey& key, bool focus);
    void OnThemeChanged();

    SCatListViewEnv m_env;
    std::shared_ptr<RKUIMFC::CDragFeatureSupportI> m_dragSupport;
    int m_hint;
    std::weak_ptr<CVQAppModelCatalogImpl> m_catalogModel;
    std::weak_ptr<CVQAppModelISViewImpl> m_isViewModel;
    std::unique_ptr<CISUICallbackI> m_itemMenu;
    SISListColumnSet m_columnSet;
    QWidget* m_wnd = nullptr;
    CISListViewBarCtrl* m_bar = nullptr;
    SCatListDisplays m_displays;
    CVQISListCtrlWrapperBase* m_current = nullptr;
    SISKeyArray m_remembered;
    bool m_initialised = false;
    bool m_selectionSync = true;
    bool m_sorting = false;
    int m_initialSortColumn = 1;
    bool m_initialAscending = true;
};

} // namespace QBUI
