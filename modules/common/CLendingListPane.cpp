/*
 * Builds the report and its columns, and answers the report's questions about cell texts and sort
 * order. Texts come from the derived pane's CellsOf, limited by the record count that ShowRecords
 * last set. The constructor starts with no records, and the derived pane shows its own later.
 */
#include "modules/common/CLendingListPane.h"

#include "app/shell/themes/CAppThemeInfoBase.h"
#include "platform/ui/widgets/WidgetIds.h"

#include <QColor>
#include <QTreeView>
#include <QVBoxLayout>

namespace QBUI {

CLendingListPane::CLendingListPane(const RKUIMFC::SColumnRow* columns, int columnCount,
                                   const RKUIMFC::SColumnSetRow& preset, CAppThemeInfoBase* theme, QWidget* parent)
    : QWidget(parent)
{
    for (int i = 0; i < columnCount; ++i)
        m_columnIds.push_back(columns[i].columnId);
    auto defs = std::make_unique<RKUIMFC::ColumnDefs>(columns, columnCount, &preset, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_report = new QBUI::CReportCtrl(this);
    layout->addWidget(m_report);
    m_report->SetControlId(kReportId);
    // The report gets this pane while the derived part does not exist yet. The record count is
    // still 0, so GetCellText returns before it reaches the pure virtual CellsOf.
    m_report->SetRecords(this);
    m_report->SetPreviewMode(false);
    m_report->SetAllowEdit(false);
    if (theme)
        theme->ApplyToHeader(*m_report->Header());
    // Horizontal grid lines in the lists' light blue.
    m_report->Tree()->setStyleSheet(QStringLiteral("QTreeView::item { border-bottom: 1px solid %1; }")
                                        .arg(QColor::fromRgb(kGridColor).name()));
    m_columns = std::make_unique<RKUIMFC::CListColumnsMgrXTPReportImpl>(std::move(defs), m_report->Header());
    m_columns->BuildColumns();
    m_report->SetRecordRows(0);
}

// The report is a child widget, which Qt deletes in the QWidget base destructor, when this class's
// overrides and members are already gone.
CLendingListPane::~CLendingListPane()
{
    // The report asks its records while it goes.
    m_report->SetRecords(nullptr);
}

QString CLendingListPane::GetCellText(int record, int column)
{
    if (record < 0 || column < 0 || record >= m_recordCount)
        return {};
    const std::vector<QVariant>& cells = CellsOf(record);
    if (static_cast<std::size_t>(column) >= cells.size())
        return {};
    return cells[static_cast<std::size_t>(column)].toString();
}

int CLendingListPane::CompareRecords(int first, int second, int column)
{
    // Compares texts, not values, so "10" sorts before "9"; "abc" and "ABC" are equal here and go
    // on to the tie rule.
    const int byText = QString::compare(GetCellText(first, column), GetCellText(second, column), Qt::CaseInsensitive);
    if (byText != 0)
        return byText;
    // Equal texts keep record order: records 2 and 5 give -1, and swapped they give 1.
    return first < second ? -1 : (first > second ? 1 : 0);
}

void CLendingListPane::ShowRecords(int count)
{
    // Stored before the report is told, so cells it asks for during the update are checked against
    // the new count.
    m_recordCount = count;
    m_report->SetRecordRows(count);
    m_report->Populate();
}

} // namespace QBUI
