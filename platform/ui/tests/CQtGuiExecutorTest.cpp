/*
 * Checks how work gets to the GUI thread: posted tasks wait for the event loop, sent ones have run
 * by the time the call returns. The test body itself is the GUI thread, so what is queued stays
 * queued until the test pumps events. Tests with a worker thread depend on this: a worker waiting
 * in Send goes on only while the test pumps. The GuiThread tests check the same rules for the free
 * functions.
 */
#include "platform/ui/executor/CQtGuiExecutor.h"
#include "platform/ui/executor/GuiThread.h"

#include "testsupport/ui/WidgetShots.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(QtGuiExecutor, PostRunsLaterInOrderAndCountsWhatIsPending)
{
    QBUI::CQtGuiExecutor executor;
    std::vector<int> ran;
    EXPECT_TRUE(executor.Post([&] { ran.push_back(1); }));
    EXPECT_TRUE(executor.Post([&] { ran.push_back(2); }));
    // Nothing has pumped events yet, so both tasks still wait and the count is 2.
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(executor.GetPendingCount(), 2u);
    qbtest::PumpEvents();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(executor.GetPendingCount(), 0u);
}

TEST(QtGuiExecutor, SendOnTheGuiThreadRunsAtOnce)
{
    QBUI::CQtGuiExecutor executor;
    bool ran = false;
    EXPECT_TRUE(executor.IsGuiThread());
    EXPECT_TRUE(executor.Send([&] { ran = true; }));
    EXPECT_TRUE(ran);
    // Reset so that the second check can pass only through SendNotify.
    ran = false;
    EXPECT_TRUE(executor.SendNotify([&] { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST(QtGuiExecutor, SendFromAWorkerRunsOnTheGuiThreadAndWaits)
{
    QBUI::CQtGuiExecutor executor;
    QThread* const gui = QThread::currentThread();
    std::atomic<bool> onGui{false};
    std::atomic<bool> sent{false};
    std::atomic<bool> ranBeforeReturn{false};
    // Declared after the executor and the flags, so it is destroyed first and joins before
    // anything its lambda refers to goes away.
    std::jthread worker([&] {
        // A plain bool is enough: the worker reads it only after Send has returned, when the task
        // on the GUI thread is done.
        bool ran = false;
        const bool ok = executor.Send([&] {
            onGui = QThread::currentThread() == gui;
            ran = true;
        });
        ranBeforeReturn = ran && ok;
        // Set last, so that the other results are already written when the test sees it.
        sent = true;
    });
    // Joining the worker here instead would deadlock: it waits in Send for a task that only this
    // thread can run.
    ASSERT_TRUE(qbtest::PumpUntil([&] { return sent.load(); }));
    EXPECT_TRUE(onGui);
    EXPECT_TRUE(ranBeforeReturn);
}

TEST(QtGuiExecutor, PostersCoalesceOnThePendingCount)
{
    QBUI::CQtGuiExecutor executor;
    std::atomic<int> runs{0};
    std::jthread worker([&] {
        // A thousand changes, at most one update waiting at a time.
        for (int i = 0; i < 1000; ++i) {
            // The first round finds nothing pending and posts; the other 999 find one task waiting
            // and skip.
            if (executor.GetPendingCount() == 0)
                executor.Post([&] { ++runs; });
        }
    });
    // Joining before pumping works here because Post does not wait, and it keeps the queue still
    // while the worker counts.
    worker.join();
    qbtest::PumpEvents();
    EXPECT_GE(runs.load(), 1);
    EXPECT_EQ(runs.load(), 1) << "nothing ran the queue while the worker posted";
}

TEST(QtGuiExecutor, AStoppedExecutorRefusesAndDropsWhatWaits)
{
    QBUI::CQtGuiExecutor executor;
    bool ran = false;
    ASSERT_TRUE(executor.Post([&] { ran = true; }));
    // The first task was accepted before the stop. All the tasks set the same flag, so its staying
    // false after the pump covers the dropped one and both refused ones.
    executor.Stop();
    EXPECT_FALSE(executor.Post([&] { ran = true; }));
    EXPECT_FALSE(executor.Send([&] { ran = true; }));
    qbtest::PumpEvents();
    EXPECT_FALSE(ran);
}

TEST(QtGuiExecutor, ATaskThatThrowsIsReportedAndTheQueueGoesOn)
{
    int errors = 0;
    // The handler receives what a task throws, so the exception does not leave PumpEvents and the
    // second task still runs.
    QBUI::CQtGuiExecutor executor([&](std::exception_ptr) { ++errors; });
    bool second = false;
    executor.Post([] { throw std::runtime_error("task failed"); });
    executor.Post([&] { second = true; });
    qbtest::PumpEvents();
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(second);
}

TEST(GuiThread, RunOnGuiThreadCarriesTheExceptionBack)
{
    EXPECT_TRUE(QBUI::IsGuiThread());
    std::atomic<bool> done{false};
    std::atomic<bool> caught{false};
    // Starts as true so that the check below fails if the worker never writes it.
    std::atomic<bool> workerIsGui{true};
    std::jthread worker([&] {
        workerIsGui = QBUI::IsGuiThread();
        try {
            // The lambda throws on the GUI thread, yet the catch is in the worker: the call has to
            // wait and rethrow there.
            QBUI::RunOnGuiThread([] { throw std::runtime_error("no"); });
        } catch (const std::runtime_error&) {
            caught = true;
        }
        done = true;
    });
    ASSERT_TRUE(qbtest::PumpUntil([&] { return done.load(); }));
    EXPECT_FALSE(workerIsGui);
    EXPECT_TRUE(caught);
}

TEST(GuiThread, PostToGuiThreadRunsLaterEvenFromTheGuiThread)
{
    bool ran = false;
    // Unlike Send, posting from the GUI thread does not become a direct call.
    EXPECT_TRUE(QBUI::PostToGuiThread([&] { ran = true; }));
    EXPECT_FALSE(ran);
    qbtest::PumpEvents();
    EXPECT_TRUE(ran);
}

} // namespace
