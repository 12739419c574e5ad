/*
 * Wraps messages in CWndMessageEvent objects, which Qt's event queue owns and deletes after
 * delivery; a broadcast makes a new event for each descendant, because one posted event cannot be
 * shared between receivers.
 */
#include "platform/ui/events/WidgetMsg.h"

#include "platform/ui/widgets/WndMessageEvent.h"

#include <QCoreApplication>
#include <QWidget>

namespace QBUI {

bool PostWidgetMsg(QWidget* widget, const SWidgetMsg& msg)
{
    if (!widget)
        return false;
    QCoreApplication::postEvent(widget, new CWndMessageEvent(msg.id, msg.wparam, msg.lparam));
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

} // namespace QBUI
