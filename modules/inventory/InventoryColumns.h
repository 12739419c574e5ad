#pragma once
// The columns of the inventory list and their cells: name (1), status (2), and three
// lending columns whose texts are fixed until lending records carry dates and borrowers
// (3 lend date, 4 return date, 5 person).

#include "modules/common/LendingCells.h"
#include "modules/inventory/CUIInventoryItem.h"
#include "uifw/lists/ColumnDefs.h"

#include <string>

namespace QBUI::Inventory {

inline constexpr int kColumnName = 1;
inline constexpr int kColumnStatus = 2;
inline constexpr int kColumnLendDate = 3;
inline constexpr int kColumnReturnDate = 4;
inline constexpr int kColumnPerson = 5;

// Title string id, group string id, column id, width, flags; in table order.
extern const RKUIMFC::SColumnRow kInventoryColumns[5];
// The one preset: all five columns in table order (name string 5130).
extern const RKUIMFC::SColumnSetRow kInventoryPreset;

// "In place", "Issued", "Lost"; "HZ" for any other status.
std::wstring GetStatusText(std::int32_t status);

QVariant CreateNameCell(const CUIInventoryItemPtr& row);
// The status of the row's lending record; in place without one.
QVariant CreateStatusCell(const CUIInventoryItemPtr& row);
QVariant CreateLendDateCell(const CUIInventoryItemPtr& row);
QVariant CreateReturnDateCell(const CUIInventoryItemPtr& row);
QVariant CreatePersonCell(const CUIInventoryItemPtr& row);

// The creators by column id.
extern const SLendingColumnCell<CUIInventoryItem> kInventoryColumnCells[5];

} // namespace QBUI::Inventory
