#pragma once
// The column chooser of the list and report displays: every column but the name, grouped
// columns in submenus added in the order their groups are first met, then the presets. The
// chosen command goes back to the columns manager.

#include "platform/win/WinTypes.h"

#include <QPoint>
#include <QString>

#include <functional>

class QMenu;
class QWidget;

namespace QBUI {

struct SISListColumnsMenuParams {
    // The caption of table index i and whether it is shown.
    std::function<QString(int)> caption;
    std::function<bool(int)> shown;
};

// Fills the menu; each action carries its command id as data.
void FillISListColumnsMenu(QMenu& menu, const SISListColumnsMenuParams& params);
// Shows the menu at the point and answers the chosen command id, 0 for none. Tests replace
// the modal part with a chooser of their own.
UINT RunISListColumnsMenu(QMenu& menu, const QPoint& screenPoint);
using ColumnsMenuRunner = std::function<UINT(QMenu&)>;
// Empty restores the modal menu.
void SetISListColumnsMenuRunner(ColumnsMenuRunner runner);

} // namespace QBUI
