/*
 * Tests a modal dialog that polls a shared future and closes once it is ready, and
 * RunWithWaitDialog(), which runs a function on a worker behind such a dialog and hands back its
 * HRESULT. exec() blocks the test, so whatever must happen while the dialog is open sits in a
 * ModalDriver callback set up before exec(). Those callbacks write to locals captured by
 * reference, which are checked after exec() returns. The fixture points the program at its
 * resources before each test.
 */
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "testsupport/ui/InputEvents.h"
#include "testsupport/ui/ModalDriver.h"
#include "testsupport/ui/WidgetShots.h"
#include "uifw/widgets/wait/CDlgLongOpWait.h"

#include <QElapsedTimer>
#include <QLabel>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class CDlgLongOpWaitTest : public testing::Test {
protected:
    // The shipped resources: the caption string and the animation.
    void SetUp() override
    {
        // Must come before LoadResourceModules(), which takes no path of its own.
        SetRCDllFolder(qbwin_DataFolder());
        LoadResourceModules();
    }
    void TearDown() override { SetRCDllFolder(L""); }

    static std::wstring qbwin_DataFolder()
    {
        const std::string folder = std::string(QB_DATA_DIR) + "/rcdll";
        // Widens the path character by character, which is exact for ASCII.
        return std::wstring(folder.begin(), folder.end());
    }
};

} // namespace

TEST_F(CDlgLongOpWaitTest, AWorkerThatEndedEarlyClosesTheDialogAtTheFirstTickNotAtOnce)
{
    std::promise<void> finished;
    // The future is ready before the dialog exists, so a dialog that tested it on starting would
    // close without ever being seen.
    finished.set_value();
    CDlgLongOpWait dialog(finished.get_future().share(), CDlgLongOpWait::kAnimationId, L"Searching the catalog...");
    bool visibleAfterShow = false;
    qbtest::ModalDriver driver([&](QWidget* modal) { visibleAfterShow = modal == &dialog && modal->isVisible(); });
    // Measured from before the dialog starts: its poll timer starts while it is shown, so
    // a loaded machine can only make the wait longer, never shorter.
    QElapsedTimer run;
    run.start();
    // The check on the elapsed time allows 20 ms less than the interval, as a timer may fire
    // slightly early.
    const int result = dialog.exec();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(driver.Acted());
    EXPECT_TRUE(visibleAfterShow);
    // The first tick comes one poll interval after the dialog started.
    EXPECT_GE(run.elapsed(), CDlgLongOpWait::kPollIntervalMs - 20);
}

TEST_F(CDlgLongOpWaitTest, EnterEscapeAndCloseLeaveItOpenUntilTheWorkerEnds)
{
    // Stays unset until the driver's last step. That set_value() is what lets exec() return;
    // without it the test would hang.
    std::promise<void> finished;
    CDlgLongOpWait dialog(finished.get_future().share(), CDlgLongOpWait::kAnimationId, L"Compacting the catalog...");
    std::string tree;
    bool openAfterKeys = false;
    bool animating = false;
    qbtest::ModalDriver driver([&](QWidget* modal) {
        qbtest::PressKey(modal, Qt::Key_Escape);
        qbtest::PressKey(modal, Qt::Key_Return);
        qbtest::PressKey(modal, Qt::Key_Enter);
        modal->close();
        // One poll interval plus 200 ms, so at least one tick finds the future not ready and has
        // to leave the dialog open.
        qbtest::PumpEvents(CDlgLongOpWait::kPollIntervalMs + 200); // ticks pass, the worker runs on
        openAfterKeys = modal->isVisible();
        animating = dialog.IsAnimating();
        // Dumped before set_value(), while the dialog is still open, so that its widgets are
        // listed as visible.
        tree = qbtest::DumpWidgetTree(modal);
        qbtest::SaveScreenshot(modal, "wait_dialog");
        finished.set_value();
    });
    // The result is 0 although Return and Enter were pressed, so neither key accepted the dialog.
    EXPECT_EQ(dialog.exec(), 0);
    EXPECT_TRUE(openAfterKeys);
    EXPECT_TRUE(animating);
    EXPECT_EQ(tree, "CDlgLongOpWait \"\" id=0 \"Please wait\" visible\n"
                    "  QLabel \"\" id=10205 \"\" visible\n"
                    "  QLabel \"\" id=1051 \"Compacting the catalog...\" visible\n");
}

TEST_F(CDlgLongOpWaitTest, RunWithWaitDialogAnswersTheWorkersResult)
{
    // Atomic because the worker writes it and this thread reads it.
    std::atomic<bool> ranOnWorker{false};
    const auto gui = std::this_thread::get_id();
    // Taken here, outside the lambda, so that the worker compares its own id with the calling
    // thread's.
    EXPECT_EQ(RunWithWaitDialog(L"Working", [&] {
                  ranOnWorker = std::this_thread::get_id() != gui;
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
                  // A success code other than S_OK shows that the worker's value is passed through
                  // unchanged.
                  return S_FALSE;
              }),
              S_FALSE);
    EXPECT_TRUE(ranOnWorker);
    // The return type is spelled out because a lambda that only throws would be deduced as void.
    // The error's own code becomes the result; an exception of a foreign type, as in the next
    // check, becomes E_FAIL.
    EXPECT_EQ(RunWithWaitDialog(L"Working", []() -> HRESULT { throw CVQError(static_cast<HRESULT>(0x80840066), L"bad password"); }),
              static_cast<HRESULT>(0x80840066));
    EXPECT_EQ(RunWithWaitDialog(L"Working", []() -> HRESULT { throw std::runtime_error("lost"); }), E_FAIL);
}

// The worker's failure and its description reach the caller's thread, whether thrown or
// returned with the description stored on the worker.
TEST_F(CDlgLongOpWaitTest, RunWithWaitDialogHandsTheFailureTextToTheCaller)
{
    const HRESULT code = static_cast<HRESULT>(0x80840066);
    EXPECT_EQ(RunWithWaitDialog(L"Working", [&]() -> HRESULT { throw CVQError(code, L"bad password"); }), code);
    EXPECT_EQ(CVQErrorGlobal::Snapshot().GetDescription(), L"bad password");
    // The code is the same as before but the text differs, so a description left over from the
    // first run would fail the check below.
    EXPECT_EQ(RunWithWaitDialog(L"Working", [&] { return CVQErrorGlobal::Store(CVQError(code, L"index damaged")); }), code);
    EXPECT_EQ(CVQErrorGlobal::Snapshot().GetDescription(), L"index damaged");
}
