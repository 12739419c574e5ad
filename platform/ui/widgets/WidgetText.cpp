/*
 * Maps a widget's own text onto the matching Qt property by trying the widget classes in turn.
 * Setter and getter test the same classes in the same order, so a text is read back from where it
 * was set.
 */
#include "platform/ui/widgets/WidgetText.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace QBUI {

bool SetWidgetText(QWidget* widget, const QString& text)
{
    if (!widget)
        return false;
    // The class tests come before isWindow: a label shown as a top-level window gets its text
    // changed, not its title.
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else if (auto* box = qobject_cast<QGroupBox*>(widget))
        box->setTitle(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(text);
    else if (widget->isWindow())
        widget->setWindowTitle(text);
    else
        return false;
    return true;
}

QString WidgetText(const QWidget* widget)
{
    if (!widget)
        return {};
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* box = qobject_cast<const QGroupBox*>(widget))
        return box->title();
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    return widget->isWindow() ? widget->windowTitle() : QString();
}

} // namespace QBUI
