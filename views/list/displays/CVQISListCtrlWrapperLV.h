#pragma once
// The list display of a list view: large icons (232), list (233) and details (234). One item
// model over the row source is shown by a QListView (icons, list) and a QTreeView (details)
// that share one selection, so switching modes keeps the selection. The details header shows
// the columns of the columns manager and the sort arrow of the row source's sort; a click on
// a header sorts through the owning view. Rows are asked from the row source only as they
// are drawn.

#include "app/itemtext/CISTooltipTextGenerator.h"
#include "uifw/tree/CRKAppViewUICallbackI.h"
#include "uifw/widgets/lists/CListCtrlSortIndicatorXTPHdrImpl.h"
#include "views/list/columns/CISListColumnsMgrLVImpl.h"
#include "views/list/displays/CISListViewCallbackI.h"
#include "views/list/displays/CVQISListCtrl.h"
#include "views/list/displays/CVQISListCtrlWrapperBase.h"

#include <QListView>
#include <QTreeView>

#include <memory>

class QItemSelectionModel;
class QStackedLayout;

namespace RKUIMFC {
class CDragStartLV;
class CDragFeatureSupportI;
}

namespace QBUI {

class CISListItemModel;
class CISRowTooltipWnd;

class CVQISListCtrlWrapperLV : public CVQISListCtrlWrapperBase, public CISListCtrlOwnerI, public CISListColumnsOwnerI {
public:
    // The callbacks are not owned and must outlive the display; tips may be empty (no tooltips).
    CVQISListCtrlWrapperLV(CRKAppViewUICallbackI* ui, CISListViewCallbackI* view,
                           std::shared_ptr<CISTooltipTextGenerator> tips, QWidget* parent = nullptr);
    ~CVQISListCtrlWrapperLV() override;

    // Hooks the drag start (when a support is given), then takes the columns of the other
    // display or builds the default ones.
    void InitialiseDisplay(const std::shared_ptr<RKUIMFC::CDragFeatureSupportI>& drag, CVQISListCtrlWrapperLV* other = nullptr);

    HRESULT AttachDataAccess(const CISListDataAccessPtr& rows) override;
    void DetachDataAccess() override;
    bool GetFocusedItem(SISKey& key) override;
    int GetFirstSelectedPosition() override;
    bool GetNextSelectedItem(int& position, SISKey& key) override;
    unsigned GetSelectedCount() override;
    bool GetFirstSelectedRow(int& row) override;
    bool GetItemKeyAt(int row, SISKey& key) override;
    void ClearSelection() override;
    void EnsureVisible(const SISKey& key) override;
    void SelectAll() override;
    void Reload() override;
    void UpdateSortIndicator() override;
    void SetItemSelFocus(const SISKey& key, bool focus, bool select) override;
    void SetDropHighlight(const SISKey& key, bool on) override;
    bool EditLabel(const SISKey& key) override;
    bool HitTest(const QPoint& point, SISKey& key) override;
    QWidget* GetControl() override;
    bool GetColumnID(int index, int& columnId) override { return m_columns->GetColumnID(index, columnId); }
    void ShowColumnsMenu(const QPoint& screenPoint) override { m_columns->ShowColumnsMenu(screenPoint, this); }
    void OnColumnShown(int tableIndex, bool shown) override;
    void UpdateAndRedraw() override;
    UINT GetViewMode() override { return m_viewMode; }
    void SetViewMode(UINT command) override;

    CISListColumnsMgrLVImpl& GetColumnsManager() { return *m_columns; }
    QListView* GetListControl() const { return m_list; }
    QTreeView* GetDetailsControl() const { return m_details; }
    CISListItemModel* GetModel() const { return m_model; }
    CISRowTooltipWnd* GetTooltipWnd() const { return m_tip; }

    int FindRowByName(const QString& text, int start) override;

protected:
    void OnCtrlContextMenu(QAbstractItemView* ctrl, QContextMenuEvent* event) override;
    bool OnCtrlKeyDown(QKeyEvent* event) override;
    void OnCtrlMousePress(QAbstractItemView* ctrl, QMouseEvent* event) override;
    void OnCtrlDoubleClick(const QModelIndex& index) override;
    void OnCtrlFocusIn() override;
    bool OnCtrlToolTip(QAbstractItemView* ctrl, QHelpEvent* event) override;
    bool CanEditRow(int row) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QAbstractItemView* ActiveControl() const;
    // The first selected row after the row (-1: from the start); -1 for none.
    int NextSelectedRow(int after) const;
    void OnHeaderClicked(int logical);

    CRKAppViewUICallbackI* m_ui;
    CISListViewCallbackI* m_view;
    std::shared_ptr<CISTooltipTextGenerator> m_tips;
    CISListItemModel* m_model;
    QItemSelectionModel* m_selection;
    CVQISListCtrlT<QListView>* m_list;
    CVQISListCtrlT<QTreeView>* m_details;
    QStackedLayout* m_stack;
    CISRowTooltipWnd* m_tip;
    std::unique_ptr<CListCtrlSortIndicatorXTPHdrImpl> m_sortIndicator;
    std::unique_ptr<CISListColumnsMgrLVImpl> m_columns;
    std::unique_ptr<RKUIMFC::CDragStartLV> m_drag;
    CISListDataAccessPtr m_rows;
    bool m_attached = false;
    UINT m_viewMode = kViewModeDetails;
};

} // namespace QBUI
