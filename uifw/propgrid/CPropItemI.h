#pragma once
// One row of a property grid as its owner keeps it: the row makes its grid item once,
// shows its source's value again on Refresh, and writes the edited value back on Apply.
// Option rows of the scan-profile pages and the rows of the item-properties view answer it.

#include "uifw/propgrid/CPropGridItem.h"

#include <memory>
#include <vector>

namespace QBUI {

class CPropItemI {
public:
    virtual ~CPropItemI() = default;
    // The id of the grid item the row answers for (0 where the owner does not look rows
    // up by their item).
    virtual UINT GetID() const = 0;
    // The language string of the category the row is shown under.
    virtual UINT GetCategoryID() const = 0;
    // The row's grid item: made on the first call, the same one afterwards.
    virtual CPropGridItemPtr CreateGridItem() = 0;
    virtual void Refresh() = 0;
    virtual void Apply() = 0;
};

using CPropItemPtr = std::shared_ptr<CPropItemI>;
using CPropItemArray = std::vector<CPropItemPtr>;

} // namespace QBUI
