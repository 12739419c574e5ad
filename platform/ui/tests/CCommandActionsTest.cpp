/*
 * Checks that a CCommandActions keeps one QAction per command id, reports a trigger by that id and
 * takes the enabled and checked states from a function the test supplies. That function reads
 * locals captured by reference, so a test changes a local and then brings on an update. The
 * updates are reached in different ways: a watched menu about to show, a watched toolbar's delayed
 * pass, a direct UpdateAll and a key press. Between updates the actions keep their last state,
 * which the tests use to tell when the function was asked.
 */
#include "platform/ui/commands/CCommandActions.h"
#include "testsupport/ui/InputEvents.h"
#include "testsupport/ui/WidgetShots.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMetaObject>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <vector>

using QBUI::CCommandActions;
using QBUI::SActionState;

TEST(CCommandActionsTest, OneActionPerCommandReportingItsId)
{
    CCommandActions actions;
    QAction* open = actions.Action(57601);
    EXPECT_EQ(actions.Action(57601), open);
    // FindAction only looks up and creates nothing: 57602 has no action until Action(57602) is
    // called further down.
    EXPECT_EQ(actions.FindAction(57602), nullptr);
    EXPECT_EQ(open->objectName(), "cmd57601");
    std::vector<int> triggered;
    QObject::connect(&actions, &CCommandActions::commandTriggered, [&](int id) { triggered.push_back(id); });
    open->trigger();
    actions.Action(57602)->trigger();
    EXPECT_EQ(triggered, (std::vector<int>{57601, 57602}));
}

TEST(CCommandActionsTest, AMenuIsUpdatedWhenItIsAboutToShow)
{
    CCommandActions actions;
    // Each state is enabled, then checked: command 2 starts disabled, command 3 enabled and
    // ticked.
    std::map<int, SActionState> states{{1, {true, false}}, {2, {false, false}}, {3, {true, true}}};
    int asked = 0;
    actions.SetStateFunction([&](int id) {
        ++asked;
        return states[id];
    });
    QMenu menu;
    menu.addAction(actions.Action(1));
    menu.addAction(actions.Action(2));
    menu.addSeparator();
    menu.addAction(actions.Action(3));
    actions.WatchMenu(&menu);
    actions.Action(4); // not in the menu: not asked
    EXPECT_EQ(asked, 0);
    // Emitting the signal by hand updates the menu without opening a popup. The count goes from 0
    // to 3, for commands 1, 2 and 3; the separator is an action of the menu too but adds no
    // question.
    emit menu.aboutToShow();
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(actions.Action(1)->isEnabled());
    EXPECT_FALSE(actions.Action(2)->isEnabled());
    EXPECT_TRUE(actions.Action(3)->isChecked());
    // The new states reach the actions only with the next aboutToShow.
    states[2].enabled = true;
    states[3].checked = false;
    emit menu.aboutToShow();
    EXPECT_TRUE(actions.Action(2)->isEnabled());
    EXPECT_FALSE(actions.Action(3)->isChecked());
}

TEST(CCommandActionsTest, ToolbarUpdateRequestsAreCoalescedIntoOnePass)
{
    CCommandActions actions;
    bool enabled = false;
    actions.SetStateFunction([&](int) { return SActionState{enabled, false}; });
    QToolBar toolbar;
    toolbar.addAction(actions.Action(10));
    actions.WatchToolBar(&toolbar);
    // Watching the toolbar is enough to bring on a first pass. It has to be over before the count
    // is taken, or it would be mixed up with the one requested below.
    qbtest::PumpEvents(CCommandActions::kToolBarUpdateDelayMs * 3);
    const int before = actions.ToolBarPasses();
    EXPECT_GE(before, 1);
    EXPECT_FALSE(actions.Action(10)->isEnabled());

    enabled = true;
    // All fifty requests fall within one delay, so if the count was 1 it must end at 2, not 51.
    // The exact count would also show a pass that repeats without a request.
    for (int i = 0; i < 50; ++i)
        actions.RequestToolBarUpdate();
    EXPECT_FALSE(actions.Action(10)->isEnabled()); // not at once: on the timer
    qbtest::PumpEvents(CCommandActions::kToolBarUpdateDelayMs * 4);
    EXPECT_EQ(actions.ToolBarPasses(), before + 1);
    EXPECT_TRUE(actions.Action(10)->isEnabled());
}

// A shortcut acts on its command's state at the moment its key is pressed, not on the last
// pass's: a command enabled since the pass (a selection made by code, no input since) runs,
// one disabled since does not; the states of other commands are not asked.
TEST(CCommandActionsTest, AShortcutAsksItsCommandsStateWhenItsKeyIsPressed)
{
    CCommandActions actions;
    std::map<int, bool> enabled{{20, false}, {21, false}};
    std::vector<int> asked;
    actions.SetStateFunction([&](int id) {
        asked.push_back(id);
        return SActionState{enabled[id], false};
    });
    QWidget window;
    window.setFocusPolicy(Qt::StrongFocus);
    QAction* remove = actions.Action(20);
    remove->setShortcut(QKeySequence(Qt::Key_Delete));
    QAction* insert = actions.Action(21);
    insert->setShortcut(QKeySequence(Qt::Key_Insert));
    // Qt matches a shortcut only when its action belongs to a widget, and by default only while
    // that widget's window is active.
    window.addAction(remove);
    window.addAction(insert);
    std::vector<int> triggered;
    QObject::connect(&actions, &CCommandActions::commandTriggered, [&](int id) { triggered.push_back(id); });
    window.show();
    window.activateWindow();
    window.setFocus();
    qbtest::PumpEvents(20);
    // In an inactive window the key would trigger nothing and the checks below would fail for the
    // wrong reason, so the test stops here.
    ASSERT_TRUE(window.isActiveWindow());
    // Leaves both actions disabled. Qt does not trigger a disabled action by its shortcut, so the
    // first key press can succeed only if the state is asked again before the key is matched.
    actions.UpdateAll();
    ASSERT_FALSE(remove->isEnabled());

    enabled[20] = true;
    // Forgets what UpdateAll asked about, so that the list holds only the questions the key press
    // causes.
    asked.clear();
    qbtest::PressKey(&window, Qt::Key_Delete);
    EXPECT_EQ(triggered, std::vector<int>{20});
    EXPECT_EQ(asked, std::vector<int>{20});

    // Now the action is still enabled from the first press while its command is not; the list of
    // triggered ids must keep its single 20.
    enabled[20] = false;
    qbtest::PressKey(&window, Qt::Key_Delete);
    EXPECT_EQ(triggered, std::vector<int>{20});
    EXPECT_FALSE(remove->isEnabled());
}
