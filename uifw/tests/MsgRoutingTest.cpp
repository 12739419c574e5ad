// The message map and the command path: which handler a message reaches, the state rule of
// a command, and handlers that throw.

#include "testsupport/uifw/CTestController.h"
#include "testsupport/uifw/CTestWnd.h"
#include "core/errors/VQError.h"
#include "uifw/routing/CMsgTarget.h"
#include "uifw/routing/VQCommandState.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// The Win32 code an edit control sends when its text has changed. It travels in the high word of
// the WM_COMMAND wparam, above the control id.
constexpr WORD EN_CHANGE = 0x0300;

// A target whose handlers write what ran into `ran`.
class RoutingTarget : public CMsgTarget {
public:
    // The handlers capture this, so they write to the object they were registered on; the tests
    // use each target in place and do not copy it. Id 100 is mapped twice, once as a command and
    // once for EN_CHANGE, so a wrong choice between the two shows in ran.
    RoutingTarget()
    {
        CMsgMap& map = GetMsgMap();
        map.AddCommand(100, [this] { ran = L"cmd100"; });
        map.AddNotify(100, EN_CHANGE, [this] { ran = L"change100"; });
        map.AddCommandRange(200, 210, [this](UINT id) { ran = L"range" + std::to_wstring(id); });
        // The returned value depends on wparam, so the test can tell that both the argument and
        // the result were passed through: 21 goes in and 42 comes out.
        map.AddMessage(WM_TIMER, [this](WPARAM w, LPARAM) {
            ran = L"timer";
            return static_cast<LRESULT>(w * 2);
        });
        map.AddMessage(WM_USER + 1, [](WPARAM, LPARAM) -> LRESULT { throw std::runtime_error("broken"); });
        map.AddCommand(300, []() { throw CVQError(E_FAIL, L"broken command"); });
    }
    std::wstring ran;
};

} // namespace

TEST(MsgRouting, EachMessageReachesTheHandlerItMapsTo)
{
    struct Row {
        const char* what;
        SMsg msg;
        BOOL handled;
        const wchar_t* ran;
    };
    // The accelerator row builds wparam by hand: notification code 1 in the high word, id 100 in
    // the low word, and lparam 0 because no control sent it. Codes 0 and 1 must both reach the
    // plain command handler, while 0x0400 from a control must not fall back to it. Id 211 is one
    // past the inclusive range 200 to 210.
    const Row rows[] = {
        {"menu command", MakeCommandMsg(100), TRUE, L"cmd100"},
        {"accelerator (code 1, no control)", SMsg{WM_COMMAND, (1u << 16) | 100u, 0}, TRUE, L"cmd100"},
        {"button click (code 0 from a control)", MakeControlNotifyMsg(100, 0, 7), TRUE, L"cmd100"},
        {"edit change notification", MakeControlNotifyMsg(100, EN_CHANGE, 7), TRUE, L"change100"},
        {"unmapped notification code", MakeControlNotifyMsg(100, 0x0400, 7), FALSE, L""},
        {"first id of a range", MakeCommandMsg(200), TRUE, L"range200"},
        {"inside a range", MakeCommandMsg(205), TRUE, L"range205"},
        {"past a range", MakeCommandMsg(211), FALSE, L""},
        {"window message", SMsg{WM_TIMER, 21, 0}, TRUE, L"timer"},
        {"unmapped window message", SMsg{WM_SIZE, 0, 0}, FALSE, L""},
    };
    for (const Row& row : rows) {
        // A new target for each row, so ran is empty unless this message reached a handler.
        RoutingTarget target;
        LRESULT result = -1;
        EXPECT_EQ(target.OnWndMsg(row.msg.id, row.msg.wparam, row.msg.lparam, &result), row.handled) << row.what;
        EXPECT_EQ(target.ran, row.ran) << row.what;
        if (row.msg.id == WM_TIMER) {
            EXPECT_EQ(result, 42);
        }
    }
}

TEST(MsgRouting, AThrowingHandlerCountsAsHandledAndTheNextMessageRoutesNormally)
{
    RoutingTarget target;
    // A recognisable starting value: the throwing handler returns nothing, so 5 must still be
    // there afterwards.
    LRESULT result = 5;
    EXPECT_EQ(target.OnWndMsg(WM_USER + 1, 0, 0, &result), TRUE);
    EXPECT_EQ(result, 5);  // nothing was answered
    // The second kind of exception, a CVQError from a command handler, must be contained just like
    // the std::runtime_error before it. The normal command that follows shows that routing goes on
    // after both.
    EXPECT_EQ(target.OnWndMsg(WM_COMMAND, 300, 0, &result), TRUE);
    EXPECT_EQ(target.OnWndMsg(WM_COMMAND, 100, 0, &result), TRUE);
    EXPECT_EQ(target.ran, L"cmd100");
}

TEST(MsgRouting, CommandStateFollowsTheUpdateRule)
{
    // The rule the rows spell out: a command starts enabled exactly when it has a handler, and an
    // update handler may then change that either way. Setting the check mark leaves the enabled
    // state alone, and an update handler that does nothing leaves the starting state in place.
    enum class Update { None, DoesNothing, Disables, EnablesAndChecks, ChecksOnly };
    struct Row {
        const char* what;
        bool hasCommand;
        Update update;
        bool enabled;
        bool checked;
    };
    const Row rows[] = {
        {"handler without update handler", true, Update::None, true, false},
        {"no handler at all", false, Update::None, false, false},
        {"update handler that does nothing", true, Update::DoesNothing, true, false},
        {"update handler that does nothing, no handler", false, Update::DoesNothing, false, false},
        {"update handler disables", true, Update::Disables, false, false},
        {"update handler enables a command without handler", false, Update::EnablesAndChecks, true, true},
        {"update handler only checks", true, Update::ChecksOnly, true, true},
    };
    for (const Row& row : rows) {
        int commandRuns = 0;
        // Fills the controller's map according to the row. It captures row and commandRuns by
        // reference, and both outlive the controller in this iteration.
        CTestController controller([&](CTestController& c) {
            if (row.hasCommand)
                c.GetMsgMap().AddCommand(500, [&] { ++commandRuns; });
            switch (row.update) {
            case Update::None:
                break;
            case Update::DoesNothing:
                c.GetMsgMap().AddUpdate(500, [](CCmdUI&) {});
                break;
            case Update::Disables:
                c.GetMsgMap().AddUpdate(500, [](CCmdUI& ui) { ui.Enable(false); });
                break;
            case Update::EnablesAndChecks:
                c.GetMsgMap().AddUpdate(500, [](CCmdUI& ui) {
                    ui.Enable();
                    ui.SetCheck();
                });
                break;
            case Update::ChecksOnly:
                c.GetMsgMap().AddUpdate(500, [](CCmdUI& ui) { ui.SetCheck(); });
                break;
            }
        });
        CTestWnd host;
        // The controller is plugged into its host window before its command state is asked for.
        controller.PlugIn(&host);
        const SCmdState state = QueryCommandState(controller, 500);
        EXPECT_EQ(state.enabled, row.enabled) << row.what;
        EXPECT_EQ(state.checked, row.checked) << row.what;
        EXPECT_EQ(commandRuns, 0) << row.what << ": asking for the state must not run the command";
    }
}

TEST(MsgRouting, AThrowingUpdateHandlerLeavesTheCommandDisabledAndLaterQueriesWork)
{
    // Command 600 has an update handler that throws, 601 a command handler and no update handler.
    // The first query must neither let the exception out nor spoil the second, which finds 601
    // enabled by the default rule.
    CTestController controller([](CTestController& c) {
        c.GetMsgMap().AddUpdate(600, [](CCmdUI&) { throw CVQError(E_FAIL, L"broken"); });
        c.GetMsgMap().AddCommand(601, [] {});
    });
    CTestWnd host;
    controller.PlugIn(&host);
    EXPECT_FALSE(QueryCommandState(controller, 600).enabled);
    EXPECT_TRUE(QueryCommandState(controller, 601).enabled);
}
