/*
 * Holds the static tables behind the inventory list and the functions that make its cells. Column
 * rows, preset and cell creators are tied together by column id alone, so a column added to one
 * table needs its entry in the others; a column without a creator makes the cell factory throw.
 */
#include "modules/inventory/InventoryColumns.h"

namespace QBUI::Inventory {

namespace {

const int kPresetIds[] = {kColumnName, kColumnStatus, kColumnLendDate, kColumnReturnDate, kColumnPerson};

QVariant Text(const std::wstring& text) { return QVariant(QString::fromStdWString(text)); }

} // namespace

const RKUIMFC::SColumnRow kInventoryColumns[5] = {
    {1831, 0, kColumnName, 100, 0},       {1832, 0, kColumnStatus, 100, 0}, {1833, 0, kColumnLendDate, 80, 0},
    {1834, 0, kColumnReturnDate, 80, 0}, {1835, 0, kColumnPerson, 100, 0},
};

// The count must match the length of kPresetIds, which is passed as a bare pointer.
const RKUIMFC::SColumnSetRow kInventoryPreset = {5130, kPresetIds, 5};

std::wstring GetStatusText(std::int32_t status)
{
    switch (status) {
    case SLendingRecord::kStatusInPlace:
        return L"In place";
    case SLendingRecord::kStatusIssued:
        return L"Issued";
    case SLendingRecord::kStatusLost:
        return L"Lost";
    default:
        return L"HZ";
    }
}

QVariant CreateNameCell(const CUIInventoryItemPtr& row)
{
    // The row and its entry are both checked, because CUIInventoryItem accepts a null entry.
    return row && row->GetEntry() ? Text(row->GetEntry()->GetDisplayName()) : Text(L"");
}

QVariant CreateStatusCell(const CUIInventoryItemPtr& row)
{
    // Rows from the view model carry no lending record, so they take the fallback and read "In
    // place"; a record with kStatusLost would read "Lost".
    const std::int32_t status =
        row && row->GetLendingRecord() ? row->GetLendingRecord()->status : SLendingRecord::kStatusInPlace;
    return Text(GetStatusText(status));
}

QVariant CreateLendDateCell(const CUIInventoryItemPtr&)
{
    // A variant cell: made as a number, then given its text.
    QVariant cell(std::int32_t{0});
    cell = Text(L"<TODO> Item lend date");
    return cell;
}

QVariant CreateReturnDateCell(const CUIInventoryItemPtr&) { return Text(L"<TODO> Return date"); }

QVariant CreatePersonCell(const CUIInventoryItemPtr&) { return Text(L"<TODO> Person"); }

// The cell factory copies these into a map, so their order is free; of two entries with the same
// id the later would win.
const SLendingColumnCell<CUIInventoryItem> kInventoryColumnCells[5] = {
    {kColumnName, &CreateNameCell},           {kColumnStatus, &CreateStatusCell}, {kColumnLendDate, &CreateLendDateCell},
    {kColumnReturnDate, &CreateReturnDateCell}, {kColumnPerson, &CreatePersonCell},
};

} // namespace QBUI::Inventory
