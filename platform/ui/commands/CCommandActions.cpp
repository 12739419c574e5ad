/*
 * Keeps one QAction per command id and sets its enabled and checked state from a state function
 * when it is about to matter: as a watched menu opens, as a key that may be its shortcut is
 * pressed, and in a delayed pass over the watched tool bars. An event filter on the application
 * sees the input, and key and mouse releases start the timer of that pass. Until SetStateFunction
 * has supplied a function, these updates change nothing.
 */
#include "platform/ui/commands/CCommandActions.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QTimer>
#include <QToolBar>

namespace QBUI {

CCommandActions::CCommandActions(QObject* parent) : QObject(parent), m_toolBarTimer(new QTimer(this))
{
    m_toolBarTimer->setSingleShot(true);
    m_toolBarTimer->setInterval(kToolBarUpdateDelayMs);
    connect(m_toolBarTimer, &QTimer::timeout, this, &CCommandActions::RunToolBarPass);
    if (qApp)
        qApp->installEventFilter(this);
}

CCommandActions::~CCommandActions()
{
    // The application object may already be gone when this one is destroyed.
    if (qApp)
        qApp->removeEventFilter(this);
}

QAction* CCommandActions::Action(int id)
{
    if (QAction* action = FindAction(id))
        return action;
    auto* action = new QAction(this);
    action->setObjectName(QStringLiteral("cmd%1").arg(id));
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] {
        emit commandTriggered(id);
        // Running a command can change the state of others, and a command started from code brings
        // no key or mouse release to ask for the pass.
        RequestToolBarUpdate();
    });
    m_actions.emplace(id, action);
    return action;
}

QAction* CCommandActions::FindAction(int id) const
{
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CCommandActions::SetStateFunction(StateFn state)
{
    m_state = std::move(state);
}

void CCommandActions::UpdateActions(const QList<QAction*>& actions)
{
    if (!m_state)
        return;
    for (QAction* action : actions) {
        if (!action || action->isSeparator() || action->menu())
            continue;
        bool ok = false;
        const int id = action->data().toInt(&ok);
        // Menus and tool bars may hold actions made elsewhere whose data also converts to a
        // number, so the action must be the very one stored under that id.
        if (!ok || FindAction(id) != action)
            continue;
        const SActionState state = m_state(id);
        action->setEnabled(state.enabled);
        // This must come before setChecked, which has no effect on an action that is not
        // checkable. Once checkable, an action stays so when its check goes.
        action->setCheckable(state.checked || action->isCheckable());
        action->setChecked(state.checked);
    }
}

void CCommandActions::UpdateAll()
{
    // Working on a copy keeps the loop valid if the state function adds an action to m_actions.
    QList<QAction*> all;
    for (const auto& [id, action] : m_actions)
        all.append(action);
    UpdateActions(all);
}

void CCommandActions::WatchMenu(QMenu* menu)
{
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateActions(menu->actions()); });
}

void CCommandActions::WatchToolBar(QToolBar* toolbar)
{
    m_toolBars.emplace_back(toolbar);
    RequestToolBarUpdate();
}

void CCommandActions::RequestToolBarUpdate()
{
    // A running timer is not started again, so steady input cannot keep putting the pass off.
    if (!m_toolBarTimer->isActive())
        m_toolBarTimer->start();
}

bool CCommandActions::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        UpdateShortcutActions(*static_cast<const QKeyEvent*>(event));
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
        RequestToolBarUpdate();
        break;
    default:
        break;
    }
    // The base class returns false, so the event still reaches its target.
    return QObject::eventFilter(watched, event);
}

void CCommandActions::UpdateShortcutActions(const QKeyEvent& key)
{
    // Asked before the shortcuts are matched: the state of the moment decides whether the
    // key runs the command, not the last pass's (the selection may have changed since
    // without any input, as when code chose an item).
    const QKeyCombination pressed(key.modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(key.key()));
    QList<QAction*> matching;
    for (const auto& [id, action] : m_actions) {
        for (const QKeySequence& sequence : action->shortcuts()) {
            // Only shortcuts of a single key combination are compared; one such as Ctrl+K, Ctrl+C
            // has a count of 2 and is passed over.
            if (sequence.count() == 1 && sequence[0] == pressed) {
                matching.append(action);
                break;
            }
        }
    }
    if (!matching.isEmpty())
        UpdateActions(matching);
}

void CCommandActions::RunToolBarPass()
{
    ++m_toolBarPasses;
    QList<QAction*> actions;
    // A QPointer turns null when its tool bar is deleted, so these go before the loop below uses
    // them.
    std::erase_if(m_toolBars, [](const QPointer<QToolBar>& bar) { return bar.isNull(); });
    for (const auto& bar : m_toolBars)
        actions.append(bar->actions());
    UpdateActions(actions);
}

} // namespace QBUI
