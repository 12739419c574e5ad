/*
 * Makes a toolbar action whose one id selects the icon and text, is stored on the action and its
 * widget, and is passed to the handler.
 */
#include "views/nav/previews/CommandButtons.h"

#include "app/shell/frame/VQCommandIcons.h"
#include "core/resources/VQResources.h"
#include "platform/ui/widgets/WidgetIds.h"

#include <QAction>
#include <QIcon>
#include <QToolBar>

namespace QBUI {

QAction* AddCommandButton(QToolBar& toolBar, UINT id, std::function<void(UINT)> handler)
{
    EnsureCommandIconTheme();
    const wchar_t* icon = GetCommandIconName(id);
    QAction* action = toolBar.addAction(icon ? QIcon::fromTheme(QString::fromWCharArray(icon)) : QIcon(),
                                        QString::fromStdWString(LoadResStringOrThrow(id)));
    action->setData(id);
    // The toolbar has a widget for the action only once the action has been added.
    QBUI::SetWidgetId(toolBar.widgetForAction(action), static_cast<int>(id));
    QObject::connect(action, &QAction::triggered, &toolBar, [handler = std::move(handler), id] {
        if (handler)
            handler(id);
    });
    return action;
}

} // namespace QBUI
