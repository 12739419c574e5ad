#pragma once

// The text a control shows as its own (a button's or label's text, a group box's title, an
// edit's content, a top-level window's title): what a resource sets by the control's id.

#include <QString>

class QWidget;

namespace QBUI {

// False for a widget that has no text of its own (a list, a frame).
bool SetWidgetText(QWidget* widget, const QString& text);
QString WidgetText(const QWidget* widget);

} // namespace QBUI
