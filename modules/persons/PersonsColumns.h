#pragma once
// The columns of the persons list and their cells: the three texts of a person record.

#include "modules/common/LendingCells.h"
#include "modules/persons/CUIPerson.h"
#include "uifw/lists/ColumnDefs.h"

namespace QBUI::Persons {

// Title string id, group string id, column id, width, flags; in table order.
extern const RKUIMFC::SColumnRow kPersonsColumns[3];
// The one preset: columns 1, 2, 3 (name string 5130).
extern const RKUIMFC::SColumnSetRow kPersonsPreset;

QVariant CreateField1Cell(const CUIPersonPtr& row);
QVariant CreateField2Cell(const CUIPersonPtr& row);
QVariant CreateField3Cell(const CUIPersonPtr& row);

// The creators by column id.
extern const SLendingColumnCell<CUIPerson> kPersonsColumnCells[3];

} // namespace QBUI::Persons
