/*
 * Turns menu, toolbar and accelerator descriptions into Qt objects around the action that
 * CCommandActions hands out for a command id. As the action is shared, a text, visibility or
 * shortcut set through one bar shows in the others too. FillMenuBar passes popups to FillMenu,
 * which recurses into submenus. BindCommandState supplies the enabled and checked state for the
 * update pass.
 */
#include "uifw/widgets/commandbars/VQCommandBars.h"

#include "platform/ui/commands/CCommandActions.h"
#include "platform/win/StrConv.h"
#include "uifw/routing/VQCommandState.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace VQCmdBars {

namespace {

QString ToQString(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

// When several items name the same command, the last one processed decides the text and visibility
// of the shared action; a hidden item hides it in toolbars too.
QAction* CommandAction(const SMenuItem& item, QBUI::CCommandActions& actions)
{
    QAction* action = actions.Action(static_cast<int>(item.id));
    action->setText(ToQString(item.text));
    action->setVisible(!item.hidden);
    return action;
}

} // namespace

void FillMenu(QMenu* menu, const std::vector<SMenuItem>& items, QBUI::CCommandActions& actions)
{
    // Done on entry, so the recursion below registers each submenu as well.
    actions.WatchMenu(menu);
    for (const SMenuItem& item : items) {
        switch (item.kind) {
        case SMenuItem::Kind::Command:
            menu->addAction(CommandAction(item, actions));
            break;
        case SMenuItem::Kind::Separator:
            menu->addSeparator();
            break;
        case SMenuItem::Kind::Popup: {
            QMenu* sub = menu->addMenu(ToQString(item.text));
            FillMenu(sub, item.items, actions);
            break;
        }
        }
    }
}

void FillMenuBar(QMenuBar* bar, const CMenuDesc& menu, QBUI::CCommandActions& actions)
{
    for (const SMenuItem& item : menu.Items()) {
        // Separators at the top level are dropped.
        if (item.kind == SMenuItem::Kind::Popup) {
            QMenu* sub = bar->addMenu(ToQString(item.text));
            FillMenu(sub, item.items, actions);
        } else if (item.kind == SMenuItem::Kind::Command) {
            bar->addAction(CommandAction(item, actions));
        }
    }
}

QToolBar* BuildToolBar(const SToolBarDesc& desc, QBUI::CCommandActions& actions, QWidget* parent)
{
    auto* toolbar = new QToolBar(parent);
    for (const SToolBarButton& button : desc.buttons) {
        // Id 0 marks a separator, so no command can use it here.
        if (button.id == 0)
            toolbar->addSeparator();
        else
            toolbar->addAction(actions.Action(static_cast<int>(button.id)));
    }
    actions.WatchToolBar(toolbar);
    return toolbar;
}

int ApplyAccelerators(const SAcceleratorTable& table, QBUI::CCommandActions& actions)
{
    int applied = 0;
    for (const SAccelerator& key : table.keys) {
        const QKeySequence sequence = QKeySequence::fromString(ToQString(key.key), QKeySequence::PortableText);
        if (sequence.isEmpty() || sequence[0] == QKeyCombination(Qt::Key_unknown))
            continue;
        QAction* action = actions.Action(static_cast<int>(key.id));
        // setShortcuts replaces the whole list, so the existing keys are read first: a command
        // listed with Ctrl+C and Ctrl+Ins keeps both. Applying the same table twice appends its
        // keys again.
        QList<QKeySequence> shortcuts = action->shortcuts();
        shortcuts.append(sequence);
        action->setShortcuts(shortcuts);
        ++applied;
    }
    return applied;
}

void BindCommandState(QBUI::CCommandActions& actions, RKMVC::CMsgHandlerI& target)
{
    // The target is captured by reference and must outlive the state function.
    actions.SetStateFunction([&target](int id) {
        const SCmdState state = QueryCommandState(target, static_cast<UINT>(id));
        return QBUI::SActionState{state.enabled, state.checked};
    });
}

} // namespace VQCmdBars
