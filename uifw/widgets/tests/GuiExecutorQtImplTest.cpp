/*
 * Checks that tasks handed over by a worker run on the GUI thread, in spite of one that throws.
 */
#include "uifw/widgets/executor/CGuiExecutorQtImpl.h"

#include "core/errors/VQError.h"
#include "testsupport/ui/WidgetShots.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(GuiExecutorQtImpl, WorkersReachTheGuiThreadAndAFailingTaskStopsNothing)
{
    CGuiExecutorQtImpl executor;
    EXPECT_TRUE(executor.IsGuiThread());
    std::atomic<int> ranOnGui{0};
    std::atomic<bool> sent{false};
    std::atomic<bool> sendOk{false};
    std::jthread worker([&] {
        EXPECT_FALSE(executor.IsGuiThread());
        executor.Post([] { throw CVQError(E_FAIL, L"a task failed"); });
        // Adds 1 only when the task runs on the application's thread, so the final 2 needs both
        // tasks there.
        executor.SendNotify([&] { ranOnGui += QThread::currentThread() == qApp->thread(); });
        sendOk = executor.Send([&] { ranOnGui += QThread::currentThread() == qApp->thread(); });
        sent = true;
    });
    // This thread has to pump events: joining at once would block the thread the worker's tasks
    // wait for.
    ASSERT_TRUE(qbtest::PumpUntil([&] { return sent.load(); }));
    worker.join();
    qbtest::PumpEvents();
    EXPECT_TRUE(sendOk);
    EXPECT_EQ(ranOnGui.load(), 2);
    EXPECT_EQ(executor.GetPendingCount(), 0u);

    executor.Stop();
    EXPECT_FALSE(executor.Post([] {}));
    EXPECT_FALSE(executor.Send([] {}));
}

} // namespace
