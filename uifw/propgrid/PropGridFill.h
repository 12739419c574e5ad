#pragma once
// Fills a grid with the grid items of rows: the content is reset (expansion and selection
// stay), then each row's item goes last into the category of the row's category id, so
// categories stand in the order of their first rows and rows keep their order within one.
// A row whose item cannot be made raises out of the fill; the grid then shows what was
// added before.

#include "uifw/propgrid/CPropGridModel.h"
#include "uifw/propgrid/CPropItemI.h"

namespace QBUI {

void FillPropGrid(CPropGridModel& grid, const CPropItemArray& rows);

} // namespace QBUI
