#pragma once

// Window messages as the widgets carry them: a message number and its two parameters, the
// record the routing of the window code works with. Program messages (a theme or language
// change, a queue to drain) travel as posted CWndMessageEvent events; the toolkit's own
// input events are translated by CWidgetMsgFilter.

#include "platform/win/WinTypes.h"


#include <cstdint>

class QWidget;

namespace QBUI {

struct SWidgetMsg {
    UINT id = 0;
    std::uintptr_t wparam = 0;
    std::intptr_t lparam = 0;
};

// Queues the message for the widget (any thread); false when there is no widget.
bool PostWidgetMsg(QWidget* widget, const SWidgetMsg& msg);

// Posts the message to every descendant of root (children, their children, ...), not to
// root itself. Answers how many widgets it was posted to. GUI thread only.
int BroadcastToDescendants(QWidget* root, const SWidgetMsg& msg);

} // namespace QBUI
