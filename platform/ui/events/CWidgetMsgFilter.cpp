/*
 * Rewrites Qt events as numbered window messages and offers them to a sink before the widget sees
 * them. TranslateEvent does the rewriting and keeps no state: it sorts by event type, leaving
 * mouse buttons and moves to TranslateMouse and key codes to VirtualKeyOfQtKey. The filter object
 * holds only the sink, and its eventFilter passes on whatever has no translation. Positions and
 * sizes travel packed into lparam, so receivers must unpack them as 16-bit halves.
 */
#include "platform/ui/events/CWidgetMsgFilter.h"

#include "platform/ui/widgets/WndMessageEvent.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTimerEvent>
#include <QWheelEvent>
#include <QWidget>

namespace QBUI {

namespace {

// Puts x in the low 16 bits and y in the next 16: (10, 20) gives 0x0014000A. Each half keeps only
// 16 bits, so a receiver must sign-extend it to get a negative coordinate back. The unsigned steps
// keep a negative x from spilling into y; (-1, -1) gives 0xFFFFFFFF, which as a 64-bit lparam is
// positive and not equal to -1.
std::intptr_t PackPoint(int x, int y)
{
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                                      static_cast<std::uint32_t>(x & 0xFFFF));
}

// Mouse-key state as the mouse messages carry it in wparam.
std::uintptr_t MouseKeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    std::uintptr_t state = 0;
    if (buttons & Qt::LeftButton)
        state |= 0x0001;
    if (buttons & Qt::RightButton)
        state |= 0x0002;
    if (modifiers & Qt::ShiftModifier)
        state |= 0x0004;
    if (modifiers & Qt::ControlModifier)
        state |= 0x0008;
    if (buttons & Qt::MiddleButton)
        state |= 0x0010;
    return state;
}

std::optional<SWidgetMsg> TranslateMouse(const QMouseEvent* e)
{
    // Relative to the widget, unlike the wheel and context menu messages, which carry screen
    // positions.
    const QPoint pos = e->position().toPoint();
    UINT id = 0;
    switch (e->type()) {
    case QEvent::MouseMove:
        id = kMsgMouseMove;
        break;
    case QEvent::MouseButtonPress:
        if (e->button() == Qt::LeftButton)
            id = kMsgLButtonDown;
        else if (e->button() == Qt::RightButton)
            id = kMsgRButtonDown;
        break;
    case QEvent::MouseButtonRelease:
        if (e->button() == Qt::LeftButton)
            id = kMsgLButtonUp;
        else if (e->button() == Qt::RightButton)
            id = kMsgRButtonUp;
        break;
    case QEvent::MouseButtonDblClick:
        if (e->button() == Qt::LeftButton)
            id = kMsgLButtonDblClk;
        break;
    default:
        break;
    }
    // An id still 0 means a button or click with no message here, such as a middle press or a
    // right double click; the widget then gets the event as usual.
    if (id == 0)
        return std::nullopt;
    // Qt's buttons() is the state after the event: a left press has the left bit set, while a left
    // release no longer has it.
    return SWidgetMsg{id, MouseKeyState(e->buttons(), e->modifiers()), PackPoint(pos.x(), pos.y())};
}

} // namespace

UINT VirtualKeyOfQtKey(int key)
{
    // Qt numbers the letters, the digits and the function keys in unbroken runs, so an offset from
    // the first of each run is enough: Key_F5 is 4 past Key_F1 and gives 0x74.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<UINT>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<UINT>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<UINT>(0x70 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab: return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Menu: return 0x5D;
    default: return 0;
    }
}

std::optional<SWidgetMsg> TranslateEvent(const QEvent* event)
{
    if (!event)
        return std::nullopt;
    // Program messages already hold an id and two parameters, so they pass through unchanged.
    if (event->type() == CWndMessageEvent::EventType()) {
        const auto* e = static_cast<const CWndMessageEvent*>(event);
        return SWidgetMsg{e->Message(), e->WParam(), e->LParam()};
    }
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* e = static_cast<const QKeyEvent*>(event);
        const UINT vk = VirtualKeyOfQtKey(e->key());
        if (vk == 0)
            return std::nullopt;
        // Only a press can become the system kind: a release with Alt held stays kMsgKeyUp.
        UINT id = event->type() == QEvent::KeyRelease ? kMsgKeyUp : kMsgKeyDown;
        // Alt with a key is a system key: not offered to controllers.
        if (id == kMsgKeyDown && (e->modifiers() & Qt::AltModifier))
            id = kMsgSysKeyDown;
        // The low bits hold a repeat count of 1; bit 30 marks a press that comes from holding the
        // key down, so a receiver can tell it from the first one.
        return SWidgetMsg{id, vk, e->isAutoRepeat() ? std::intptr_t(0x40000001) : std::intptr_t(1)};
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return TranslateMouse(static_cast<const QMouseEvent*>(event));
    case QEvent::Wheel: {
        const auto* e = static_cast<const QWheelEvent*>(event);
        const int delta = e->angleDelta().y();
        const QPoint global = e->globalPosition().toPoint();
        const auto state = MouseKeyState(e->buttons(), e->modifiers());
        // The wheel step goes into the high word and the key state into the low one. A step of
        // -120 with Control held gives 0xFF880008, so the high word must be read as a signed
        // 16-bit number.
        return SWidgetMsg{kMsgMouseWheel, (static_cast<std::uintptr_t>(delta & 0xFFFF) << 16) | state,
                          PackPoint(global.x(), global.y())};
    }
    case QEvent::ContextMenu: {
        const auto* e = static_cast<const QContextMenuEvent*>(event);
        // From the keyboard the position is (-1, -1), as the program expects.
        if (e->reason() == QContextMenuEvent::Keyboard)
            return SWidgetMsg{kMsgContextMenu, 0, PackPoint(-1, -1)};
        return SWidgetMsg{kMsgContextMenu, 0, PackPoint(e->globalPos().x(), e->globalPos().y())};
    }
    case QEvent::Timer:
        // Every timer event sent to the widget comes this way, including those of timers the
        // widget started for itself; if the sink claims one, the widget's own timerEvent does not
        // run.
        return SWidgetMsg{kMsgTimer, static_cast<std::uintptr_t>(static_cast<const QTimerEvent*>(event)->timerId()), 0};
    case QEvent::Resize: {
        const QSize size = static_cast<const QResizeEvent*>(event)->size();
        return SWidgetMsg{kMsgSize, 0, PackPoint(size.width(), size.height())};
    }
    default:
        return std::nullopt;
    }
}

CWidgetMsgFilter::CWidgetMsgFilter(Sink sink, QObject* parent) : QObject(parent), m_sink(std::move(sink)) {}

CWidgetMsgFilter* CWidgetMsgFilter::Install(QWidget* widget, Sink sink)
{
    if (!widget)
        return nullptr;
    // The widget as parent deletes the filter along with itself, so the returned pointer must not
    // be used after the widget is gone.
    auto* filter = new CWidgetMsgFilter(std::move(sink), widget);
    widget->installEventFilter(filter);
    return filter;
}

bool CWidgetMsgFilter::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    // With an empty sink the filter lets everything through; calling an empty std::function would
    // throw.
    if (!widget || !m_sink)
        return false;
    const std::optional<SWidgetMsg> msg = TranslateEvent(event);
    if (!msg)
        return false;
    const bool handled = m_sink(widget, *msg);
    // A resize is only told; the widget must still lay itself out.
    return handled && event->type() != QEvent::Resize;
}

} // namespace QBUI
