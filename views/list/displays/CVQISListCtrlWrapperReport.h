#pragma once
// The report display of a list view (236): the rows in the report control with sortable
// columns of item properties, two preview lines under every row (description and categories,
// then the properties of the item's kind), in-place rename of the name column and, on command
// 918, the group-by box. Without the box the control shows virtual rows, each cell asked from
// the row source when drawn; with it every item becomes a real record that the control sorts
// and groups through the display fields' comparers.
//
// Records compare in a strict weak order: virtual folders, folders, then the rest; inside
// each, the column's comparer; an item that cannot be loaded or compared goes after the others;
// ties and failures fall back to the item key, so no two items are ever equivalent.

#include "app/itemtext/CExtractISPropStrings.h"
#include "model/displayfields/SVQISPropDispInfo.h"
#include "uifw/routing/CMsgHandlerI.h"
#include "uifw/widgets/report/CReportCtrl.h"
#include "views/list/columns/CISListColumnsMgrXTPReportImpl.h"
#include "views/list/columns/ISListColumnTable.h"
#include "views/list/displays/CVQISListCtrlWrapperRowsBase.h"
#include "views/list/images/CISImageListPixmaps.h"

#include <array>
#include <functional>
#include <memory>
#include <unordered_map>

class CCommandBarsI;
class CVQISPropDispInfoStorage;

namespace QBUI {

class CAppThemeInfoBase;

// The report control of the display: the left and right buttons going down in its rows are
// told to the display before the control handles them.
class CVQISReportXTPCtrl : public QBUI::CReportCtrl {
public:
    using MouseFn = std::function<void(QMouseEvent*)>;
    CVQISReportXTPCtrl(MouseFn mouse, QWidget* parent) : QBUI::CReportCtrl(parent), m_mouse(std::move(mouse)) {}

protected:
    void OnRowsMousePress(QMouseEvent* event) override { m_mouse(event); }

private:
    MouseFn m_mouse;
};

class CVQISListCtrlWrapperReport : public CVQISListCtrlWrapperRowsBase,
                                   private QBUI::CReportRecordsI,
                                   private RKMVC::CMsgHandlerI {
public:
    // The callbacks are not owned and must outlive the display; tips and strings may be
    // empty (no tooltips, no preview text), theme null (the header keeps its look).
    CVQISListCtrlWrapperReport(CRKAppViewUICallbackI* ui, CISListViewCallbackI* view,
                               std::shared_ptr<CISTooltipTextGenerator> tips,
                               std::shared_ptr<CExtractISPropStrings> strings, CAppThemeInfoBase* theme = nullptr,
                               QWidget* parent = nullptr);
    ~CVQISListCtrlWrapperReport() override;

    // Builds the columns and takes the display field of every column from the fields (the
    // program's registry when null); a column without a field is CVQError E_FAIL.
    void InitialiseDisplay(const CVQISPropDispInfoStorage* fields = nullptr);
    // Where AddViewBarControls finds the commands 237 and 918; not owned, may be null.
    void SetCommandBars(CCommandBarsI* commandBars) { m_commandBars = commandBars; }

    // Rows.
    HRESULT AttachDataAccess(const CISListDataAccessPtr& rows) override;
    void DetachDataAccess() override;
    void Reload() override;
    bool GetItemKeyAt(int row, SISKey& key) override;
    QWidget* GetControl() override;
    bool EditLabel(const SISKey& key) override;
    void UpdateSortIndicator() override;
    // The selection: the selected item rows of the control, in its order.
    int GetFirstSelectedPosition() override;
    bool GetNextSelectedItem(int& position, SISKey& key) override;
    bool GetFocusedItem(SISKey& key) override;
    unsigned GetSelectedCount() override;
    bool GetFirstSelectedRow(int& row) override;
    void SetItemSelFocus(const SISKey& key, bool focus, bool select) override;
    void ClearSelection() override;
    void SelectAll() override;
    // Nothing for these in a report.
    void EnsureVisible(const SISKey&) override {}
    void SetDropHighlight(const SISKey&, bool) override {}
    bool HitTest(const QPoint&, SISKey&) override { return false; }
    bool GetColumnID(int index, int& columnId) override { return m_columns->GetColumnID(index, columnId); }
    void ShowColumnsMenu(const QPoint& screenPoint) override { m_columns->ShowColumnsMenu(screenPoint, this); }
    void OnColumnShown(int, bool) override {}
    void UpdateAndRedraw() override {}
    UINT GetViewMode() override { return kViewModeReport; }
    void SetViewMode(UINT) override {}
    void AddViewBarControls(QToolBar& bar) override;
    void ExecuteCommand(UINT command) override;
    void UpdateCommandUI(UINT command, bool& enabled, bool& checked) override;

    CVQISReportXTPCtrl* GetReport() const { return m_report; }
    CISListColumnsMgrXTPReportImpl& GetColumnsManager() { return *m_columns; }
    bool IsGrouped() const { return m_grouped; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    // The control edits the name cell of its current row.
    QAbstractItemView* NameControl() const override;

private:
    // A real record of the grouped mode.
    struct SRecord {
        SISKey key;
        CVQISPtr item;
        // 0 virtual folder, 1 folder, 2 other, 3 no item.
        int rank = 3;
        // Columns (table index bits) checked, and those whose comparer fails on the item.
        std::uint32_t checked = 0;
        std::uint32_t failed = 0;
    };

    // CReportRecordsI
    QString GetCellText(int record, int column) override;
    QPixmap GetCellIcon(int record, int column) override;
    QString GetPreviewLine(int record, int line) override;
    int CompareRecords(int first, int second, int column) override;
    // CMsgHandlerI: the report control's notifications.
    BOOL OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override;
    BOOL OnCmdMsg(UINT, int, void*, SCmdHandlerInfo*) override { return FALSE; }
    bool Query(DWORD) override { return false; }

    void OnNotify(QBUI::SReportNotify& notify);
    // The column id of a model column through the columns manager, kept per column since the
    // columns never change after InitialiseDisplay; 0 for none.
    int ColumnIdOf(int column) const;
    // The row source's row of a record; -1 when none.
    int RowOfRecord(int record) const;
    bool KeyOfRecord(int record, SISKey& key) const;
    // The control's row of the key; -1 when none.
    int FindControlRow(const SISKey& key) const;
    bool FailsToCompare(SRecord& record, int tableIndex, const CVQISFieldComparePtr& comparer);
    void BuildRecords();

    std::shared_ptr<CExtractISPropStrings> m_strings;
    CCommandBarsI* m_commandBars = nullptr;
    CVQISReportXTPCtrl* m_report;
    std::unique_ptr<CISListColumnsMgrXTPReportImpl> m_columns;
    // The display field of each table column.
    std::array<const SVQISPropDispInfo*, kISListColumnCount> m_fields{};
    std::vector<int> m_columnIds;
    std::vector<SRecord> m_records;
    // Made on the first look-up that needs it.
    mutable std::unordered_map<SISKey, int, SISKeyHash> m_recordOfKey;
    std::unordered_map<SISKey, std::pair<QString, QString>, SISKeyHash> m_previews;
    CISImageListPixmaps m_icons;
    std::vector<int> m_selection;
    bool m_reloading = false;
    bool m_grouped = false;
};

} // namespace QBUI
