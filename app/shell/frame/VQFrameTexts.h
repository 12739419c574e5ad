#pragma once
// The texts the main window shows about the open catalogue: its title and the selection
// panes of its status bar.

#include "model/collections/CVQISColEx.h"
#include "model/item/CVQISI.h"

#include <string>

namespace QBUI {

// "my.vqdb - Quillbrook " (the blank at the end is kept as the program always wrote it),
// "my.vqdb* - Quillbrook " when something is modified; the application name alone when
// there is no catalogue name.
std::wstring MakeFrameTitle(const std::wstring& catalogName, const std::wstring& appName, bool modified);

// The focused item: its name, " (", its kind, ")" and, when its size reads as a text,
// ", " and that text.
std::wstring MakeFocusedItemPaneText(const CVQISPtr& item);

// Several items: the count (string 10041) and the total of their byte sizes (string 10042,
// the sizes of the items that have one); empty for fewer than two items.
std::wstring MakeSelectionPaneText(const CVQISColEx& items);

} // namespace QBUI
