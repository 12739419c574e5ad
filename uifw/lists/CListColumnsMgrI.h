#pragma once
// The columns of a report list: made from column definitions, found by position or by id.

#include "uifw/routing/VQUITypes.h"

#include <cstdint>
#include <vector>

class CHostWndI;

namespace RKUIMFC {

class CListColumnsMgrI {
public:
    virtual ~CListColumnsMgrI() = default;

    // Creates the columns and shows those of the first set in its order.
    virtual void BuildColumns() = 0;
    // The user's column layout, as bytes of the view's layout block.
    virtual void LoadColumnsLayout(const std::vector<std::uint8_t>& layout) = 0;
    virtual void SaveColumnsLayout(std::vector<std::uint8_t>& layout) = 0;
    // False when there is no column at `position`.
    virtual bool GetColumnIdByIndex(int position, int& id) const = 0;
    // The first position of the column with `id`; false when no column has it.
    virtual bool GetIndexByColumnId(int id, int& position) const = 0;
    // The header's right click, with the screen point and the view's window.
    virtual void ShowColumnsMenu(const SPoint& point, CHostWndI* owner) = 0;
};

} // namespace RKUIMFC
