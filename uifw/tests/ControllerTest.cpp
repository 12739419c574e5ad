// Controllers: the message filter, plugging into a host window, the handled override.

#include "testsupport/uifw/CTestController.h"
#include "testsupport/uifw/CTestWnd.h"
#include "core/errors/VQError.h"
#include "uifw/mvc/ControllerMessageFilter.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct FilterRow {
    UINT message;
    bool accepted;
};

// Several rows sit on both sides of an edge: 0x01FF is refused and WM_MOUSEMOVE right after it is
// taken, WM_CHAR is taken and 0x0103 is not, 0xBFFF is taken and 0xC000 is not. A change to a
// range in the filter should show up in one of them.
const FilterRow kFilterRows[] = {
    {WM_MOUSEMOVE, true},     {WM_LBUTTONDOWN, true}, {0x0209, true},         {WM_MOUSEWHEEL, true},
    {0x020B, false},          {0x01FF, false},        {WM_KEYDOWN, true},     {WM_KEYUP, true},
    {WM_CHAR, true},          {0x0103, false},        {WM_SYSKEYDOWN, false}, {WM_USER, true},
    {WM_APP, true},           {0xBFFF, true},         {0xC000, false},        {0xC123, false},
    {WM_COMMAND, true},       {WM_SETCURSOR, true},   {WM_TIMER, true},       {WM_CONTEXTMENU, true},
    {WM_CTLCOLOR, true},      {WM_SIZE, false},       {WM_NOTIFY, false},     {0x000F, false},
    {0x0116, false},
};

} // namespace

TEST(Controller, OnlyFilteredMessagesReachEvenMappedHandlers)
{
    for (const FilterRow& row : kFilterRows) {
        EXPECT_EQ(ControllerMessageFilter(row.message), row.accepted) << std::hex << row.message;
        int runs = 0;
        CTestController controller([&](CTestController& c) {
            // Each message gets a handler, even one that the filter refuses. A FALSE answer
            // therefore comes from the filter and not from an empty map.
            c.GetMsgMap().AddMessage(row.message, [&](WPARAM, LPARAM) -> LRESULT {
                ++runs;
                return 0;
            });
        });
        CTestWnd host;
        controller.PlugIn(&host);
        LRESULT result = 0;
        // WM_COMMAND goes to the command path; map it there too.
        controller.GetMsgMap().AddCommand(0, [&] { ++runs; });
        EXPECT_EQ(controller.OnWndMsg(row.message, 0, 0, &result), row.accepted ? TRUE : FALSE) << std::hex << row.message;
        // For WM_COMMAND two handlers are mapped, one by message and one for command 0, and wParam
        // 0 selects the latter. The count must still be 1, so only one of the two paths may run.
        EXPECT_EQ(runs, row.accepted ? 1 : 0) << std::hex << row.message;
    }
}

TEST(Controller, AnUnpluggedControllerDeclinesEverything)
{
    int runs = 0;
    CTestController controller([&](CTestController& c) {
        c.GetMsgMap().AddCommand(100, [&] { ++runs; });
        c.GetMsgMap().AddMessage(WM_TIMER, [&](WPARAM, LPARAM) -> LRESULT { return ++runs; });
    });
    LRESULT result = 0;
    // All three ways in are tried before PlugIn, each with a handler mapped for it, so only the
    // missing host can explain the refusals.
    EXPECT_FALSE(controller.OnWndMsg(WM_TIMER, 0, 0, &result));
    EXPECT_FALSE(controller.OnWndMsg(WM_COMMAND, 100, 0, &result));
    EXPECT_FALSE(controller.OnCmdMsg(100, CN_COMMAND, nullptr, nullptr));

    CTestWnd host;
    controller.PlugIn(&host);
    EXPECT_TRUE(controller.OnCmdMsg(100, CN_COMMAND, nullptr, nullptr));
    controller.Unplug();
    EXPECT_FALSE(controller.IsPlugged());
    EXPECT_FALSE(controller.OnCmdMsg(100, CN_COMMAND, nullptr, nullptr));
    // The single run is the call made between PlugIn and Unplug; those before and after left no
    // trace.
    EXPECT_EQ(runs, 1);
}

TEST(Controller, PluggingTwiceIsAnInternalErrorAndUnpluggingFreesIt)
{
    CTestController controller;
    CTestWnd first;
    CTestWnd second;
    controller.PlugIn(&first);
    // Caught by hand because the code and the text of the error are checked too, not only that
    // something is thrown.
    try {
        controller.PlugIn(&second);
        FAIL() << "a second PlugIn must throw";
    } catch (const CVQError& e) {
        EXPECT_EQ(e.GetCode(), E_FAIL);
        EXPECT_EQ(e.GetDescription(), L"Internal error occured.");
    }
    // The refused call must leave the first host in place, so the check comes before the
    // controller is freed.
    EXPECT_EQ(controller.GetHost(), &first);
    controller.Unplug();
    controller.PlugIn(&second);
    EXPECT_EQ(controller.GetHost(), &second);
}

TEST(Controller, HandlersActOnTheBorrowedHostWhichOutlivesTheController)
{
    // Declared outside the block, so the host is still there after the controller has been
    // destroyed while plugged in.
    CTestWnd host(0, L"before");
    {
        CTestController controller([](CTestController& c) {
            // GetHost gives the general host type, and the cast back is valid because this
            // controller is plugged into a CTestWnd only.
            c.GetMsgMap().AddCommand(100, [&c] { static_cast<CTestWnd*>(c.GetHost())->SetText(L"after"); });
        });
        controller.PlugIn(&host);
        controller.OnWndMsg(WM_COMMAND, 100, 0, nullptr);
    }
    EXPECT_EQ(host.GetWindowText(), L"after");
    EXPECT_EQ(host.Send(SMsg{WM_TIMER, 0, 0}), FALSE);  // the host still works on its own
}

TEST(Controller, SetMsgHandledDecidesTheAnswerForThatMessageOnly)
{
    CTestController controller([](CTestController& c) {
        c.GetMsgMap().AddCommand(100, [&c] { c.SetMsgHandled(FALSE); });
        c.GetMsgMap().AddMessage(WM_TIMER, [&c](WPARAM, LPARAM) -> LRESULT {
            c.SetMsgHandled(FALSE);
            // The exception must not leave OnWndMsg: the check below expects an ordinary TRUE from
            // that call.
            throw std::runtime_error("after SetMsgHandled");
        });
        c.GetMsgMap().AddMessage(WM_USER, [&c](WPARAM, LPARAM) -> LRESULT {
            // Setting TRUE gives the same answer as setting nothing, and the 7 returned here must
            // still arrive in result.
            c.SetMsgHandled(TRUE);
            return 7;
        });
        c.GetMsgMap().AddCommand(101, [] {});
    });
    CTestWnd host;
    controller.PlugIn(&host);
    LRESULT result = 0;
    EXPECT_EQ(controller.OnWndMsg(WM_COMMAND, 100, 0, &result), FALSE);
    // This command sets nothing, and the message before it answered FALSE. TRUE here shows that
    // the override was reset in between.
    EXPECT_EQ(controller.OnWndMsg(WM_COMMAND, 101, 0, &result), TRUE);
    EXPECT_EQ(controller.OnWndMsg(WM_USER, 0, 0, &result), TRUE);
    EXPECT_EQ(result, 7);
    // A handler that throws after SetMsgHandled(FALSE): handled all the same, and the
    // override does not leak into the next message.
    EXPECT_EQ(controller.OnWndMsg(WM_TIMER, 0, 0, &result), TRUE);
    // Same check after the exception: a reset that is skipped when a handler throws would answer
    // FALSE here.
    EXPECT_EQ(controller.OnWndMsg(WM_COMMAND, 101, 0, &result), TRUE);
}
