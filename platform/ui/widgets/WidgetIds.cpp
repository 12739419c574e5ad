/*
 * Keeps a numeric id as a dynamic property on each widget and searches a widget tree for it; 0
 * means no id, so a search for 0 finds nothing.
 */
#include "platform/ui/widgets/WidgetIds.h"

#include <QVariant>
#include <QWidget>

namespace QBUI {

void SetWidgetId(QWidget* widget, int id)
{
    if (widget)
        widget->setProperty(kWidgetIdProperty, id);
}

int WidgetId(const QWidget* widget)
{
    if (!widget)
        return 0;
    // A property that was never set reads as an invalid QVariant, for which toInt leaves ok false.
    bool ok = false;
    const int id = widget->property(kWidgetIdProperty).toInt(&ok);
    return ok ? id : 0;
}

QWidget* FindWidgetById(QWidget* root, int id)
{
    if (!root || id == 0)
        return nullptr;
    if (WidgetId(root) == id)
        return root;
    for (QWidget* child : root->findChildren<QWidget*>()) {
        if (WidgetId(child) == id)
            return child;
    }
    return nullptr;
}

} // namespace QBUI
