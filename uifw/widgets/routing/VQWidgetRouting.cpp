#include "uifw/widgets/routing/VQWidgetRouting.h"

#include "platform/ui/events/CWidgetMsgFilter.h"

qbui::CWidgetMsgFilter* RouteWidgetMessages(QWidget* widget, RKMVC::CMsgHandlerI& handler)
{
    return qbui::CWidgetMsgFilter::Install(widget, [&handler](QWidget*, const qbui::SWidgetMsg& msg) {
        LRESULT result = 0;
        return handler.OnWndMsg(msg.id, static_cast<WPARAM>(msg.wparam), static_cast<LPARAM>(msg.lparam),
                                &result) != FALSE;
    });
}
