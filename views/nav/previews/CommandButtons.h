#pragma once
// A toolbar button of a command id: its icon by the command's icon name, its text from the
// language strings, the id on the button's widget (so that update handlers find it); a
// trigger calls the handler with the id.

#include "platform/win/WinTypes.h"

#include <functional>

class QAction;
class QToolBar;

namespace QBUI {

QAction* AddCommandButton(QToolBar& toolBar, UINT id, std::function<void(UINT)> handler);

} // namespace QBUI
