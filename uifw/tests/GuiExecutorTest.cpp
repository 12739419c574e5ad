// The manual GUI executor: posting, blocking and notifying sends from workers, stopping.

#include "testsupport/uifw/CGuiExecutorManualImpl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

TEST(GuiExecutor, PostedTasksRunInOrderWhenTheGuiThreadDrains)
{
    CGuiExecutorManualImpl executor;
    std::vector<int> ran;
    EXPECT_TRUE(executor.Post([&] { ran.push_back(1); }));
    EXPECT_TRUE(executor.Post([&] {
        ran.push_back(2);
        executor.Post([&] { ran.push_back(4); });  // queued while draining: same drain
    }));
    EXPECT_TRUE(executor.Post([&] { ran.push_back(3); }));
    // Post only queues, even when called on the GUI thread itself.
    EXPECT_TRUE(ran.empty());
    // The nested task counts too: three posted up front and one added during the drain. It joined
    // the end of the queue, so 4 follows 3.
    EXPECT_EQ(executor.RunPending(), 4u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
}

TEST(GuiExecutor, ABlockingSendFromAWorkerWaitsForTheGuiThread)
{
    CGuiExecutorManualImpl executor;
    // The flags cross threads: the worker and the GUI thread write them, and the test reads them.
    std::atomic<bool> returned{false};
    std::atomic<bool> ranOnGui{false};
    std::atomic<bool> answer{false};
    const std::thread::id gui = std::this_thread::get_id();
    std::jthread worker([&] {
        EXPECT_FALSE(executor.IsGuiThread());
        answer = executor.Send([&] { ranOnGui = std::this_thread::get_id() == gui; });
        returned = true;
    });
    // The worker may not have queued its task yet, so RunOne is given up to 10 seconds for one to
    // arrive.
    ASSERT_TRUE(executor.RunOne(10s));
    // Joined before the checks: the send may be released while the worker has still to store
    // answer and returned.
    worker.join();
    EXPECT_TRUE(ranOnGui);
    EXPECT_TRUE(answer);
    EXPECT_TRUE(returned);
}

TEST(GuiExecutor, ASendWaitsUntilItsTaskHasRun)
{
    CGuiExecutorManualImpl executor;
    std::atomic<bool> returned{false};
    std::jthread worker([&] {
        executor.Send([] {});
        returned = true;
    });
    // Once the task is queued, the extra 20 ms give a send that wrongly returned early time to set
    // the flag.
    while (executor.GetPendingCount() == 0)
        std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(returned);  // still waiting for the GUI thread
    executor.RunPending();
    worker.join();
    EXPECT_TRUE(returned);
}

TEST(GuiExecutor, NotifyingSendsQueueFromWorkersAndRunAtOnceOnTheGuiThread)
{
    CGuiExecutorManualImpl executor;
    // A plain int is enough, since each increment runs on the test's own thread.
    int ran = 0;
    EXPECT_TRUE(executor.SendNotify([&] { ++ran; }));
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(executor.Send([&] { ++ran; }));  // a send on the GUI thread runs at once
    EXPECT_EQ(ran, 2);
    std::jthread worker([&] { EXPECT_TRUE(executor.SendNotify([&] { ++ran; })); });
    // If SendNotify waited for its task, this join would never end.
    worker.join();  // returned without the GUI thread running anything
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(executor.RunPending(), 1u);
    EXPECT_EQ(ran, 3);
}

TEST(GuiExecutor, StoppingReleasesAWaitingSenderAndRefusesNewTasks)
{
    CGuiExecutorManualImpl executor;
    // -1 stands for no answer yet, apart from 0 for refused and 1 for run.
    std::atomic<int> answer{-1};
    bool ran = false;
    std::jthread worker([&] { answer = executor.Send([&] { ran = true; }) ? 1 : 0; });
    // Stop has to find the sender already waiting; otherwise the send would be refused on entry
    // and the release not tested.
    while (executor.GetPendingCount() == 0)
        std::this_thread::sleep_for(1ms);
    executor.Stop();
    worker.join();
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(executor.Post([] {}));
    EXPECT_FALSE(executor.Send([] {}));
    EXPECT_FALSE(executor.SendNotify([] {}));
    // The task left waiting was dropped by Stop, so nothing remains to run.
    EXPECT_EQ(executor.RunPending(), 0u);
}

TEST(GuiExecutor, AThrowingTaskIsLoggedAndTheQueueGoesOn)
{
    CGuiExecutorManualImpl executor;
    bool after = false;
    executor.Post([] { throw std::runtime_error("task failed"); });
    executor.Post([&] { after = true; });
    // The task that threw counts as run, and its exception does not leave RunPending.
    EXPECT_EQ(executor.RunPending(), 2u);
    EXPECT_TRUE(after);
}
