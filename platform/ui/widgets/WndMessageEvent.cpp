/*
 * Registers one Qt event type on first use and keeps returning it.
 */
#include "platform/ui/widgets/WndMessageEvent.h"

namespace QBUI {

QEvent::Type CWndMessageEvent::EventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

} // namespace QBUI
