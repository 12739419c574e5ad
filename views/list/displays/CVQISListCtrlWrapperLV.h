#pragma once
// The list display of a list view: large icons (232), list (233) and details (234). One item
// model over the row source is shown by a QListView (icons, list) and a QTreeView (details)
// that share one selection, so switching modes keeps the selection. The details header shows
// the columns of the columns manager and the sort arrow of the row source's sort; a click on
// a header sorts through the owning view. Rows are asked from the row source only as they
// are drawn.

#include "uifw/widgets/lists/CListCtrlSortIndicatorXTPHdrImpl.h"
#include "views/list/columns/CISListColumnsMgrLVImpl.h"
#include "views/list/displays/CVQISListCtrlWrapperItemView.h"

#include <QListView>
#include <QTreeView>

#include <memory>
#include <set>

class QItemSelectionModel;
class QStackedLayout;

namespace RKUIMFC {
class CDragStartLV;
class CDragFeatureSupportI;
}

namespace QBUI {

class CISListItemModel;

class CVQISListCtrlWrapperLV : public CVQISListCtrlWrapperItemView, public CISListColumnsOwnerI {
public:
    // The callbacks are not owned and must outlive the display; tips may be empty (no tooltips).
    CVQISListCtrlWrapperLV(CRKAppViewUICallbackI* ui, CISListViewCallbackI* view,
                           std::shared_ptr<CISTooltipTextGenerator> tips, QWidget* parent = nullptr);
    // An open name editor applies nothing when the display goes.
    ~CVQISListCtrlWrapperLV() override;

    // Hooks the drag start (when a support is given), then takes the columns of the other
    // display or builds the default ones.
    void InitialiseDisplay(const std::shared_ptr<RKUIMFC::CDragFeatureSupportI>& drag, CVQISListCtrlWrapperLV* other = nullptr);

    HRESULT AttachDataAccess(const CISListDataAccessPtr& rows) override;
    void DetachDataAccess() override;
    void Reload() override;
    void UpdateSortIndicator() override;
    void SetDropHighlight(const SISKey& key, bool on) override;
    bool EditLabel(const SISKey& key) override;
    bool GetColumnID(int index, int& columnId) override { return m_columns->GetColumnID(index, columnId); }
    void ShowColumnsMenu(const QPoint& screenPoint) override { m_columns->ShowColumnsMenu(screenPoint, this); }
    void OnColumnShown(int tableIndex, bool shown) override;
    void UpdateAndRedraw() override;
    UINT GetViewMode() override { return m_viewMode; }
    void SetViewMode(UINT command) override;
    void SaveColumnLayout(CVQCADataWriteI& out) override { m_columns->SaveLayout(out); }
    void LoadColumnLayout(CVQCADataReadI& in) override;

    CISListColumnsMgrLVImpl& GetColumnsManager() { return *m_columns; }
    QListView* GetListControl() const { return m_list; }
    QTreeView* GetDetailsControl() const { return m_details; }
    CISListItemModel* GetModel() const { return m_model; }

protected:
    QAbstractItemView* ActiveControl() const override;

    void showEvent(QShowEvent* event) override;
    // Watches the header for the user's presses (a drag of a column's edge).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnHeaderClicked(int logical);
    // When the details show new rows, the name column grows to the width of the names on
    // screen (at most half the list's width) and the modification date to its dates; a
    // column never shrinks here, and one the user sized is left alone.
    void FitColumns();

    CISListItemModel* m_model;
    QItemSelectionModel* m_selection;
    CVQISListCtrlT<QListView>* m_list;
    CVQISListCtrlT<QTreeView>* m_details;
    QStackedLayout* m_stack;
    std::unique_ptr<CListCtrlSortIndicatorXTPHdrImpl> m_sortIndicator;
    std::unique_ptr<CISListColumnsMgrLVImpl> m_columns;
    // One starter per control: a starter watches one view.
    std::unique_ptr<RKUIMFC::CDragStartLV> m_drag;
    std::unique_ptr<RKUIMFC::CDragStartLV> m_dragDetails;
    UINT m_viewMode = kViewModeDetails;
    // The display fields of the columns the user sized.
    std::set<int> m_userSized;
    bool m_fitting = false;
    bool m_headerPressed = false;
};

} // namespace QBUI
