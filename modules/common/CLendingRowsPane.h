#pragma once
// A lending list pane over a view model's rows: one report record per row, holding the row
// and its cells made by the column cells' creators in column-table order.

#include "modules/common/CLendingListPane.h"
#include "modules/common/LendingCells.h"

#include "core/errors/VQError.h"

#include <memory>
#include <vector>

namespace QBUI {

template <class Row>
struct CLendingReportRecord {
    std::shared_ptr<Row> item;
    std::vector<QVariant> cells;
};

// ViewModel: GetItems() gives the rows (shared pointers to Row) in the order shown.
template <class Row, class ViewModel>
class CLendingRowsPane : public CLendingListPane {
public:
    using Record = CLendingReportRecord<Row>;

    // Makes the records again from the view model's rows, in their order. A column without
    // cell creator throws the factory's "Unknown Type" (the report is then left as it was).
    void Fill()
    {
        std::vector<Record> records;
        records.reserve(m_viewModel->GetItems().size());
        for (const std::shared_ptr<Row>& row : m_viewModel->GetItems()) {
            Record record{row, {}};
            record.cells.reserve(GetColumnIds().size());
            for (int id : GetColumnIds())
                record.cells.push_back(m_cells.Create(static_cast<unsigned>(id), row));
            records.push_back(std::move(record));
        }
        ShowRecords(0);
        m_records = std::move(records);
        ShowRecords(static_cast<int>(m_records.size()));
    }

    const std::vector<Record>& GetRecords() const { return m_records; }

protected:
    // The view model must not be null (the internal error); the column texts are language
    // strings (CVQRCError when one is missing).
    template <std::size_t ColumnCount, std::size_t CellCount>
    CLendingRowsPane(std::shared_ptr<ViewModel> viewModel, const RKUIMFC::SColumnRow (&columns)[ColumnCount],
                     const RKUIMFC::SColumnSetRow& preset, const SLendingColumnCell<Row> (&cells)[CellCount],
                     CAppThemeInfoBase* theme, QWidget* parent)
        : CLendingListPane(columns, static_cast<int>(ColumnCount), preset, theme, parent),
          m_viewModel(std::move(viewModel)),
          m_cells(cells)
    {
        VQVerifyNotNull(m_viewModel);
    }

    const std::vector<QVariant>& CellsOf(int record) const override
    {
        return m_records.at(static_cast<std::size_t>(record)).cells;
    }

private:
    std::shared_ptr<ViewModel> m_viewModel;
    CLendingCellFactory<Row> m_cells;
    std::vector<Record> m_records;
};

} // namespace QBUI
