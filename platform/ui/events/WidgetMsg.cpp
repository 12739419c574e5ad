#include "platform/ui/events/WidgetMsg.h"

#include <QCoreApplication>
#include <QWidget>

namespace qbui {

QEvent::Type CWidgetMsgEvent::EventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool PostWidgetMsg(QWidget* widget, const SWidgetMsg& msg)
{
    if (!widget)
        return false;
    QCoreApplication::postEvent(widget, new CWidgetMsgEvent(msg));
    return true;
}

int BroadcastToDescendants(QWidget* root, const SWidgetMsg& msg)
{
    if (!root)
        return 0;
    int count = 0;
    for (QWidget* child : root->findChildren<QWidget*>(Qt::FindChildrenRecursively)) {
        PostWidgetMsg(child, msg);
        ++count;
    }
    return count;
}

} // namespace qbui
