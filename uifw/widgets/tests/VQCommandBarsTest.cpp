/*
 * Parses menu, toolbar and accelerator text into descriptions and checks that the widgets built
 * from them share one action per command id. The test binds the action set to a command target,
 * then fills the menu bar and toolbar from that set. State flows the other way: a menu about to
 * show, or a requested toolbar update, asks the target, and the answer lands on the action the
 * widgets hold.
 */
#include "platform/ui/commands/CCommandActions.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/resources/VQCommandBarResources.h"
#include "uifw/routing/CCmdUI.h"
#include "uifw/routing/CMsgHandlerI.h"
#include "uifw/widgets/commandbars/VQCommandBars.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <gtest/gtest.h>

#include <set>

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

// A command target: handlers for some commands, update handlers for some of those.
class CTestTarget : public RKMVC::CMsgHandlerI {
public:
    // 57604 is in the menu but not here, which gives the test a command with no handler at all.
    std::set<UINT> handled{57600, 57601, 57603};
    std::set<UINT> disabledByUpdate{57601};
    std::set<UINT> checked{57603};

    BOOL OnWndMsg(UINT, WPARAM, LPARAM, LRESULT*) override { return FALSE; }
    BOOL OnCmdMsg(UINT id, int code, void* extra, SCmdHandlerInfo* info) override
    {
        if (!handled.count(id))
            return FALSE;
        if (code == CN_UPDATE_COMMAND_UI) {
            // A handled id in neither set, such as 57600, answers FALSE here, so the routing finds
            // a handler but no update handler.
            if (!disabledByUpdate.count(id) && !checked.count(id))
                return FALSE; // no update handler
            // With info set the caller only asks whether a handler exists, so extra is not
            // touched.
            if (info)
                return TRUE;
            auto* ui = static_cast<CCmdUI*>(extra);
            ui->Enable(!disabledByUpdate.count(id));
            ui->SetCheck(checked.count(id) ? 1 : 0);
            return TRUE;
        }
        return TRUE;
    }
    bool Query(DWORD) override { return false; }
};

} // namespace

TEST(VQCommandBarsTest, MenuBarToolbarAndShortcutsFromResourcesShareOneActionPerCommand)
{
    CMenuDesc menu;
    ASSERT_TRUE(VQCmdBarRes::ParseMenu(Bytes("<menu><popup text=\"&amp;File\">"
                                             "<item id=\"57600\" text=\"&amp;New\tCtrl+N\"/>"
                                             "<item id=\"57601\" text=\"&amp;Open...\"/><separator/>"
                                             "<popup text=\"&amp;Recent\"><item id=\"57603\" text=\"Pinned\"/></popup>"
                                             "<item id=\"57604\" text=\"E&amp;xit\"/>"
                                             "</popup></menu>"),
                                       menu));
    SToolBarDesc toolbarDesc;
    ASSERT_TRUE(VQCmdBarRes::ParseToolBar(Bytes("<toolbar><button id=\"57600\"/><separator/><button id=\"57601\"/></toolbar>"),
                                          toolbarDesc));
    SAcceleratorTable keys;
    // The parse succeeds in spite of the unusable second key. Of the two entries just one becomes
    // a shortcut, and 57601 ends up with none.
    ASSERT_TRUE(VQCmdBarRes::ParseAccelerators(
        Bytes("<accelerators><accel id=\"57600\" key=\"Ctrl+N\"/><accel id=\"57601\" key=\"Ctrl+Nonsense\"/></accelerators>"),
        keys));

    QMainWindow window;
    QBUI::CCommandActions actions;
    CTestTarget target;
    VQCmdBars::BindCommandState(actions, target);
    VQCmdBars::FillMenuBar(window.menuBar(), menu, actions);
    QToolBar* toolbar = VQCmdBars::BuildToolBar(toolbarDesc, actions, &window);
    window.addToolBar(toolbar);
    EXPECT_EQ(VQCmdBars::ApplyAccelerators(keys, actions), 1);

    ASSERT_EQ(window.menuBar()->actions().size(), 1);
    QMenu* file = window.menuBar()->actions().at(0)->menu();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->title(), "&File");
    // New, Open, the separator, Recent and Exit: separators count, so Recent is at index 3.
    ASSERT_EQ(file->actions().size(), 5);
    EXPECT_EQ(file->actions().at(0), actions.Action(57600));
    EXPECT_EQ(toolbar->actions().at(0), actions.Action(57600));
    EXPECT_TRUE(file->actions().at(2)->isSeparator());
    EXPECT_EQ(actions.Action(57600)->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_TRUE(actions.Action(57601)->shortcut().isEmpty());

    // The state comes from the routing when the menu is about to show.
    emit file->aboutToShow();
    EXPECT_TRUE(actions.Action(57600)->isEnabled());  // a handler, no update handler
    EXPECT_FALSE(actions.Action(57601)->isEnabled()); // its update handler disables it
    EXPECT_FALSE(actions.Action(57604)->isEnabled()); // no handler at all
    QMenu* recent = file->actions().at(3)->menu();
    ASSERT_NE(recent, nullptr);
    emit recent->aboutToShow();
    EXPECT_TRUE(actions.Action(57603)->isChecked());

    // With the set empty, 57601 no longer has an update handler, so its handler alone must enable
    // it again.
    target.disabledByUpdate.clear();
    actions.RequestToolBarUpdate();
    // The toolbar update is delayed, so the test waits four times the delay to leave room for a
    // slow timer.
    qbtest::PumpEvents(QBUI::CCommandActions::kToolBarUpdateDelayMs * 4);
    EXPECT_TRUE(actions.Action(57601)->isEnabled());
    qbtest::SaveScreenshot(&window, "command_bars");
}
