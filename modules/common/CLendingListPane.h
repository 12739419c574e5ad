#pragma once
// The list pane of the lending views: a report control (control id 1) filling the pane, its
// columns made from the view's static column table and shown by the table's one preset, and
// one report record per row of the view model, each holding its cells in column-table order.
// The report shows no preview lines and edits nothing; a header click sorts by the cells'
// texts. The records are the derived pane's (Fill), which answers their cells (CellsOf)
// and shows them (ShowRecords).
//
// GUI thread only.

#include "uifw/lists/ColumnDefs.h"
#include "uifw/widgets/report/CReportCtrl.h"
#include "uifw/widgets/lists/CListColumnsMgrXTPReportImpl.h"

#include <QVariant>
#include <QWidget>

#include <memory>
#include <vector>

namespace QBUI {

class CAppThemeInfoBase;

class CLendingListPane : public QWidget, public QBUI::CReportRecordsI {
public:
    static constexpr int kReportId = 1;
    // The grid lines between the rows.
    static constexpr QRgb kGridColor = 0xFFE3EFFF; // RGB(227, 239, 255)

    ~CLendingListPane() override;

    QBUI::CReportCtrl* GetReport() const { return m_report; }
    const RKUIMFC::CListColumnsMgrXTPReportImpl& GetColumns() const { return *m_columns; }
    // The column ids in table order.
    const std::vector<int>& GetColumnIds() const { return m_columnIds; }

    // The cells of a record (in column-table order) as the report shows them.
    QString GetCellText(int record, int column) override;
    // By the cells' texts, ties by the records' order: a strict weak order.
    int CompareRecords(int first, int second, int column) override;

protected:
    // The column texts are language strings: a missing one throws CVQRCError. theme: the
    // look of the header; null for none.
    CLendingListPane(const RKUIMFC::SColumnRow* columns, int columnCount, const RKUIMFC::SColumnSetRow& preset,
                     CAppThemeInfoBase* theme, QWidget* parent);

    // The cells of record `record` (0 .. the count shown - 1), in column-table order.
    virtual const std::vector<QVariant>& CellsOf(int record) const = 0;
    // The report shows records 0 .. count - 1 (in this order until sorted).
    void ShowRecords(int count);

private:
    QBUI::CReportCtrl* m_report;
    std::unique_ptr<RKUIMFC::CListColumnsMgrXTPReportImpl> m_columns;
    std::vector<int> m_columnIds;
    int m_recordCount = 0;
};

} // namespace QBUI
