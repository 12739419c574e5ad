#pragma once
// The look the scan log's two lists share: a report list (no tree lines, one row selected at
// a time, no header menus) with columns of the language strings and widths given.

#include "platform/win/WinTypes.h"

#include <initializer_list>
#include <utility>

class QTreeWidget;

namespace QBUI {

// Each column: its string id and width in pixels.
void SetUpSessionList(QTreeWidget& list, std::initializer_list<std::pair<UINT, int>> columns);

} // namespace QBUI
