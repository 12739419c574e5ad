#pragma once

// The event filter that turns what happens to a widget into window messages for the
// routing of the window code: keys, mouse buttons and moves, the wheel, context menus,
// timers, size changes and the program messages posted as CWndMessageEvent. The sink
// decides; an event it handles goes no further (the widget does not see it).

#include "platform/ui/events/WidgetMsg.h"

#include <QObject>

#include <functional>
#include <optional>

class QWidget;

namespace QBUI {

// Message numbers the filter produces.
enum : UINT {
    kMsgSize = 0x0005,
    kMsgContextMenu = 0x007B,
    kMsgKeyDown = 0x0100,
    kMsgKeyUp = 0x0101,
    kMsgSysKeyDown = 0x0104,
    kMsgTimer = 0x0113,
    kMsgMouseMove = 0x0200,
    kMsgLButtonDown = 0x0201,
    kMsgLButtonUp = 0x0202,
    kMsgLButtonDblClk = 0x0203,
    kMsgRButtonDown = 0x0204,
    kMsgRButtonUp = 0x0205,
    kMsgMouseWheel = 0x020A,
};

// The virtual-key code of a Qt key (letters, digits, function keys, editing and moving
// keys); 0 for a key the program does not know.
UINT VirtualKeyOfQtKey(int qtKey);

// The message an event stands for; none when the event is not one the routing sees.
std::optional<SWidgetMsg> TranslateEvent(const QEvent* event);

class CWidgetMsgFilter : public QObject {
    Q_OBJECT
public:
    // True when the sink handled the message.
    using Sink = std::function<bool(QWidget* widget, const SWidgetMsg& msg)>;

    explicit CWidgetMsgFilter(Sink sink, QObject* parent = nullptr);

    // Installs the filter on widget; the filter is then owned by the widget.
    static CWidgetMsgFilter* Install(QWidget* widget, Sink sink);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Sink m_sink;
};

} // namespace QBUI
