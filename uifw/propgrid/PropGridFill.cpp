/*
 * Adds the rows' items in array order under one update guard, which lasts until return.
 */
#include "uifw/propgrid/PropGridFill.h"

namespace QBUI {

void FillPropGrid(CPropGridModel& grid, const CPropItemArray& rows)
{
    CPropertyGridUpdateGuard guard(grid);
    for (const CPropItemPtr& row : rows)
        grid.AddItem(row->GetCategoryID(), row->CreateGridItem());
}

} // namespace QBUI
