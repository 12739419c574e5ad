#pragma once
// Binds a widget to the routing: the messages of the widget (keys, mouse, context menu,
// timers, sizes, posted program messages) are offered to a message handler (a viewport, a
// plug-in) before the widget sees them; one it handles goes no further.

#include "uifw/routing/CMsgHandlerI.h"

class QWidget;

namespace QBUI {
class CWidgetMsgFilter;
}

// The filter is owned by the widget; the handler must outlive it (or the filter is deleted
// first). Returns the filter, nullptr without a widget.
QBUI::CWidgetMsgFilter* RouteWidgetMessages(QWidget* widget, RKMVC::CMsgHandlerI& handler);

namespace QBUI {
struct SWidgetMsg;
}

// Delivers the message to the widget at once, through its routing (the handler bound by
// RouteWidgetMessages sees it first) and then the widget itself; true when one of them
// handled it. A pointer in the message stays valid for the call. GUI thread only.
bool SendWidgetMsg(QWidget* widget, const QBUI::SWidgetMsg& msg);
