#pragma once

// A window message of the program (a number with two parameters) delivered to a widget as
// a Qt event: what the main frame posts to its descendants (the UI language changed, the
// theme changed) reaches each widget's event() as this event.

#include <QEvent>

#include <cstdint>

namespace QBUI {

class CWndMessageEvent : public QEvent {
public:
    CWndMessageEvent(unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0)
        : QEvent(EventType()), m_message(message), m_wParam(wParam), m_lParam(lParam)
    {
    }

    // The event type, registered with Qt once.
    static QEvent::Type EventType();

    unsigned Message() const { return m_message; }
    std::uintptr_t WParam() const { return m_wParam; }
    std::intptr_t LParam() const { return m_lParam; }

private:
    unsigned m_message;
    std::uintptr_t m_wParam;
    std::intptr_t m_lParam;
};

// The message posted to every window after the UI language changed.
inline constexpr unsigned kMsgLanguageChanged = 0x83E9;
// The message the main frame posts to every descendant when the theme changed: a widget
// that follows the theme answers it in its event() (IsWndMessage), knowing nothing of the frame.
inline constexpr unsigned kMsgThemeChanged = 0x8065;

// Whether event is the program message message.
inline bool IsWndMessage(const QEvent* event, unsigned message)
{
    return event && event->type() == CWndMessageEvent::EventType()
           && static_cast<const CWndMessageEvent*>(event)->Message() == message;
}

} // namespace QBUI
