#pragma once
// The toolbar of a detail view (control id 0xE800, 16-pixel icons): buttons of command ids,
// each carrying its id (so that the dialog's update handlers find it) and its text from the
// language strings, and the item navigation combo (248).

#include "platform/win/WinTypes.h"

#include <QToolBar>

#include <functional>
#include <map>

namespace QBUI {

class CISNavigationComboBox;

class CDetailToolBar : public QToolBar {
public:
    static constexpr int kControlId = 0xE800;

    explicit CDetailToolBar(QWidget* parent = nullptr);

    // A button that calls the handler with its id.
    QAction* AddCommand(UINT id, std::function<void(UINT)> handler);
    // The navigation combo; the handler runs when an entry was chosen.
    CISNavigationComboBox* AddNavigationCombo(std::function<void()> handler);
    // The button's action of a command id; null when there is none.
    QAction* CommandAction(UINT id) const;

private:
    std::map<UINT, QAction*> m_commands;
};

} // namespace QBUI
