#pragma once
// The look the scan log's two lists share: a report list (no tree lines, one row selected at
// a time, no header menus) with columns of the language strings and widths given.

#include "platform/win/WinTypes.h"

#include <QStringList>

#include <span>
#include <utility>

class QTreeView;

namespace QBUI {

// A column: its string id and width in pixels.
using SessionColumn = std::pair<UINT, int>;

// The columns' titles: their language strings.
QStringList SessionColumnTitles(std::span<const SessionColumn> columns);
// The look, and the columns' widths (the list has its columns already).
void SetUpSessionList(QTreeView& list, std::span<const SessionColumn> columns);

} // namespace QBUI
