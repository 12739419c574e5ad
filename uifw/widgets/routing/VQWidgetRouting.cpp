/*
 * Ties a widget's message filter to a message handler and, the other way, sends a message into a
 * widget as an event.
 */
#include "uifw/widgets/routing/VQWidgetRouting.h"

#include "platform/ui/events/CWidgetMsgFilter.h"
#include "platform/ui/widgets/WndMessageEvent.h"

#include <QCoreApplication>
#include <QWidget>

QBUI::CWidgetMsgFilter* RouteWidgetMessages(QWidget* widget, RKMVC::CMsgHandlerI& handler)
{
    return QBUI::CWidgetMsgFilter::Install(widget, [&handler](QWidget*, const QBUI::SWidgetMsg& msg) {
        // The handler's LRESULT is dropped; only whether it handled the message counts.
        LRESULT result = 0;
        return handler.OnWndMsg(msg.id, static_cast<WPARAM>(msg.wparam), static_cast<LPARAM>(msg.lparam),
                                &result) != FALSE;
    });
}

bool SendWidgetMsg(QWidget* widget, const QBUI::SWidgetMsg& msg)
{
    if (!widget)
        return false;
    QBUI::CWndMessageEvent event(msg.id, msg.wparam, msg.lparam);
    // An event starts out accepted, so the flag is cleared to leave accepting to a receiver.
    event.setAccepted(false);
    return QCoreApplication::sendEvent(widget, &event);
}
