#pragma once

// The command bars' actions, one QAction per command id shared by every menu, toolbar and
// shortcut that shows the command. A triggered action reports its id; the update pass asks
// a state function for each action's enabled and checked state: a menu's actions when the
// menu is about to show, the toolbars' actions on a coalesced timer (any number of update
// requests in one interval make one pass), a shortcut's actions when its key is pressed.

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <vector>

class QAction;
class QKeyEvent;
class QMenu;
class QTimer;
class QToolBar;

namespace QBUI {

struct SActionState {
    bool enabled = false;
    bool checked = false;
};

class CCommandActions : public QObject {
    Q_OBJECT
public:
    using StateFn = std::function<SActionState(int id)>;

    // The toolbar pass runs this long after the first request of a burst.
    static constexpr int kToolBarUpdateDelayMs = 50;

    explicit CCommandActions(QObject* parent = nullptr);
    ~CCommandActions() override;

    // The action of a command, made on first use (object name "cmd<id>", data the id).
    QAction* Action(int id);
    // The action when it exists, else nullptr.
    QAction* FindAction(int id) const;

    void SetStateFunction(StateFn state);
    // Applies the state function to the actions (all the actions when none are given).
    void UpdateActions(const QList<QAction*>& actions);
    void UpdateAll();

    // The menu's actions are updated each time it is about to show.
    void WatchMenu(QMenu* menu);
    // The toolbar's actions are updated by the toolbar pass.
    void WatchToolBar(QToolBar* toolbar);
    // Asks for a toolbar pass; requests within one interval make one pass. User input
    // anywhere in the application asks for one too (a command may have changed states).
    void RequestToolBarUpdate();
    // Toolbar passes run so far (for the owner's diagnostics and tests).
    int ToolBarPasses() const { return m_toolBarPasses; }

signals:
    void commandTriggered(int id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RunToolBarPass();
    void UpdateShortcutActions(const QKeyEvent& key);

    std::map<int, QAction*> m_actions;
    std::vector<QPointer<QToolBar>> m_toolBars;
    StateFn m_state;
    QTimer* m_toolBarTimer;
    int m_toolBarPasses = 0;
};

} // namespace QBUI
