#pragma once

// Every control of a dialog or view carries its numeric control id, as the resource that
// describes it names it; texts, help pages and commands are found by that id.

class QWidget;

namespace QBUI {

// The dynamic property that holds the id.
inline constexpr const char* kWidgetIdProperty = "qbId";

void SetWidgetId(QWidget* widget, int id);
// 0 when the widget carries no id.
int WidgetId(const QWidget* widget);
// The first descendant of `root` (or `root` itself) that carries `id`; nullptr when none does.
QWidget* FindWidgetById(QWidget* root, int id);

} // namespace QBUI
