#pragma once
// The property grid of a dialog page: pages carry a placeholder control (id 10223) where
// their grid goes, and the grid takes its place at run time with control id 1555.

#include "platform/win/WinTypes.h"

class QWidget;

namespace QBUI {

class CPropertyGridWnd;

inline constexpr int kPropGridPlaceholderId = 10223;
inline constexpr int kPropGridPageId = 1555;

// Makes the page's grid in the placeholder's place (its slot of the layout, or else its
// geometry) and deletes the placeholder. The internal error when the page has no
// placeholder.
CPropertyGridWnd* CreatePageGridOnPlaceholder(QWidget* page);

} // namespace QBUI
