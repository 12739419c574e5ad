#pragma once
// The report control: columns over rows whose cells are asked from the owner's records only
// when they are drawn, two elided preview lines under every row, in-place edits the owner may
// refuse, sorting by header click and a group-by box that takes a header dragged onto it.
//
// Two ways of holding rows, both one flat list. Virtual rows: a row count, row i shows record
// i, and the control never orders them (the owner sorts its records and redraws). Real
// records: the control orders the records by the sort column through CompareRecords and, with
// a group column, gathers them under one group row per distinct text of that column. A group
// row collapses and expands its records with a click on its sign or a double click; the
// group keeps that state, by its caption, until the group column changes. The group-by box
// shows a hint while no column is dragged onto it.
//
// The columns are the model's: a columns manager inserts them into the header's model and
// gives them their header data (caption, kColumnIdRole, kColumnEditableRole). Rows are counted
// from the top as shown, group rows included.
//
// What the user does is told to the owner (the parent unless set) as WM_NOTIFY through the
// owner's routing (SendWidgetMsg): wparam the control id, lparam the SReportNotify, valid
// for the call only. The owner answers through the record's cancel flag.

#include "platform/win/WinTypes.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <unordered_set>
#include <vector>

class QAbstractItemModel;
class QHeaderView;
class QLabel;
class QModelIndex;
class QMouseEvent;
class QTreeView;

namespace QBUI {

class CReportModel;
class CReportTree;

// Notification codes (relative to the first common control notification).
inline constexpr int kReportNmDblClick = -3;
inline constexpr int kReportNmRClick = -5;
inline constexpr int kReportNmHeaderRClick = -51;
inline constexpr int kReportNmSelChanged = -52;
inline constexpr int kReportNmEndEdit = -57;
inline constexpr int kReportNmRequestEdit = -62;
inline constexpr int kReportNmSortChanged = -67;
inline constexpr int kReportNmPreviewKeyDown = -69;
inline constexpr int kReportNmTooltip = 1124;

struct SReportNotify {
    int code = 0;
    // The row as shown and its record; record -1 for a group row or no row.
    int row = -1;
    int record = -1;
    // A model column; for kReportNmSortChanged the sort column (-1 none) and direction.
    int column = -1;
    bool ascending = true;
    // Clicks, menus and tooltips: the point on the screen.
    QPoint screenPoint;
    // kReportNmPreviewKeyDown: the key; kReportNmEndEdit: the edited text.
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
    // The owner's answer: refuse the edit, or the key was handled.
    bool cancel = false;
};

// What the control asks of its owner. Called on the GUI thread while drawing, sorting and
// grouping; the answers must not change the control.
class CReportRecordsI {
public:
    virtual ~CReportRecordsI() = default;
    virtual QString GetCellText(int record, int column) = 0;
    virtual QPixmap GetCellIcon(int /*record*/, int /*column*/) { return {}; }
    // Line 0 or 1 of the preview under the record's row.
    virtual QString GetPreviewLine(int /*record*/, int /*line*/) { return {}; }
    // Negative, 0 or positive; must be a strict weak order (the control sorts with it).
    virtual int CompareRecords(int first, int second, int column) = 0;
};

class CReportCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CReportCtrl(QWidget* parent = nullptr);
    ~CReportCtrl() override;

    // Not owned; null shows empty cells.
    void SetRecords(CReportRecordsI* records);
    // Where notifications go; null: the parent widget.
    void SetOwner(QWidget* owner) { m_owner = owner; }
    void SetControlId(int id);

    // Virtual rows: count rows, row i shows record i.
    void SetVirtualRows(int count);
    // Real records 0 .. count-1, ordered and grouped by the control.
    void SetRecordRows(int count);
    bool IsVirtual() const { return m_virtual; }
    // Orders and groups the real records again (after a sort or group change).
    void Populate();
    // Every cell drawn again from the records.
    void RedrawAll();

    // The sort column (-1 none) of real records and the header's arrow.
    void SetSortColumn(int column, bool ascending);
    int GetSortColumn() const { return m_sortColumn; }
    bool IsSortAscending() const { return m_ascending; }

    void ShowGroupByBox(bool show);
    bool IsGroupByBoxVisible() const;
    // The model column real records are grouped by; -1 for none.
    void SetGroupColumn(int column);
    int GetGroupColumn() const { return m_groupColumn; }

    // The text of the group-by box while no column is grouped.
    static QString GroupByBoxHint();

    // Collapses or expands the group of a group row; false for a row that is none.
    bool SetGroupCollapsed(int row, bool collapsed);
    bool IsGroupCollapsed(int row) const;

    // The lines between rows and columns; an invalid colour draws none.
    void SetGridColor(const QColor& color);
    const QColor& GetGridColor() const { return m_gridColor; }

    void SetPreviewMode(bool on);
    bool IsPreviewMode() const { return m_preview; }
    void SetAllowEdit(bool allow) { m_allowEdit = allow; }
    bool IsEditing() const;

    int GetRowCount() const { return m_virtual ? m_virtualCount : static_cast<int>(m_rows.size()); }
    // -1 for a group row or a row out of range.
    int GetRecordOfRow(int row) const;
    bool IsGroupRow(int row) const;
    // -1 when the record has no row.
    int FindRowOfRecord(int record) const;
    // Rows that are not group rows counted from the top: the place of a row among them (-1
    // for a group row) and the row at a place (-1 for none).
    int GetItemPlaceOfRow(int row) const;
    int GetRowOfItemPlace(int place) const;
    // The row at a point of the tree's viewport; -1 for none.
    int RowAt(const QPoint& point) const;

    // Selected rows from the top.
    std::vector<int> GetSelectedRows() const;
    int GetFocusedRow() const;
    void SetRowSelected(int row, bool selected);
    void SetFocusedRow(int row);
    void SelectRows(int first, int last);
    void ClearSelection();
    // Starts editing the cell; true when an editor opened.
    bool EditCell(int row, int column);

    QTreeView* Tree() const;
    QHeaderView* Header() const;
    QAbstractItemModel* Model() const;
    QWidget* GroupByBox() const { return m_groupBox; }
    // The preview's extra height of a row (0 while previews are off).
    int PreviewHeight() const;

protected:
    // Left and right buttons going down in the rows, before the control's own handling.
    virtual void OnRowsMousePress(QMouseEvent*) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class CReportTree;
    friend class CReportModel;

    // A row of real records: its group (-1 ungrouped) and its record (-1 for a group row).
    struct SRow {
        int group = -1;
        int record = -1;
    };

    // Sends the notification; false when nobody handled it.
    bool Notify(SReportNotify& notify);
    QModelIndex IndexOfRow(int row, int column = 0) const;
    int RowOfIndex(const QModelIndex& index) const;
    void RebuildRows();
    void UpdateGroupBox();
    void OnSectionPressed(int logical);
    void OnSectionClicked(int logical);

    CReportRecordsI* m_records = nullptr;
    QPointer<QWidget> m_owner;
    int m_controlId = 0;
    CReportModel* m_model;
    CReportTree* m_tree;
    QWidget* m_groupBox;
    QLabel* m_groupLabel;
    QLabel* m_groupHint;
    bool m_virtual = true;
    int m_virtualCount = 0;
    // Real records only.
    std::vector<SRow> m_rows;
    std::vector<int> m_rowOfRecord;
    std::vector<int> m_rowOfGroup;
    // Real records under a group column: each group's caption and record count, and the
    // number of record rows shown above it.
    bool m_groupedRows = false;
    std::vector<std::pair<QString, int>> m_groups;
    std::vector<int> m_placeOfGroup;
    // The captions of the collapsed groups.
    std::unordered_set<QString> m_collapsed;
    QColor m_gridColor;
    int m_sortColumn = -1;
    bool m_ascending = true;
    int m_pressedSortColumn = -1;
    bool m_pressedAscending = true;
    int m_groupColumn = -1;
    bool m_preview = true;
    bool m_allowEdit = true;
    // A header section pressed while the group-by box shows: dropped on the box it groups.
    int m_dragSection = -1;
    QByteArray m_headerState;
    bool m_forwarding = false;
};

} // namespace QBUI
