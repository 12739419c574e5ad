// The engine-event processor over the manual GUI executor: the test's thread is the GUI
// thread and drains the executor's queue itself; workers fire the engine events.

#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/models/CVQAppModelBaseImpl.h"
#include "app/models/VQAppModels.h"
#include "app/queue/CVQEngEventsProc.h"
#include "model/item/CVQISImplEx.h"
#include "testsupport/uifw/CGuiExecutorManualImpl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace VQAppCore;
using namespace std::chrono_literals;
using Log = std::vector<std::string>;

// "5004:7/4/0" (kind, then id/value1/value2 per record) or "5006:8,9" (kind, then ids).
std::string Describe(const RKMVC::CMessageI& message)
{
    // A message of neither type below leaves only its kind and the colon, so an unexpected message
    // still shows up in the log.
    std::string text = std::to_string(message.GetKind()) + ":";
    std::string sep;
    if (const auto* changed = VQMsgAs<CVQMVCMsgISChangedImpl>(&message)) {
        // The separator is empty for the first record and a comma from then on, so records 1 and 2
        // read "1/4/0,2/4/0" with no comma at the end.
        for (const SISChangeRecord& r : changed->GetISRefs()) {
            text += sep + std::to_string(r.key.id) + "/" + std::to_string(r.value1) + "/" + std::to_string(r.value2);
            sep = ",";
        }
    } else if (const auto* deleted = VQMsgAs<CVQMVCMsgISDeletedImpl>(&message)) {
        for (const SISKey& key : deleted->GetISRefs()) {
            text += sep + std::to_string(key.id);
            sep = ",";
        }
    }
    return text;
}

// Records "name:message" for every notification, then runs its reaction (if any).
class CRecordingModel : public CVQAppModelBaseImpl {
public:
    CRecordingModel(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}

    void Notify(int hint, RKMVC::CMessageI* message) override
    {
        // Logged before the reaction runs, so a model that throws or drains again from inside its
        // reaction has already left its entry, and the log keeps the order in which messages
        // arrived.
        m_log.push_back(m_name + ":" + Describe(*message));
        if (reaction)
            reaction(*message);
        CVQAppModelBaseImpl::Notify(hint, message);
    }
    GUID GetTypeGUID() const override { return qbwin::MakeGuid(0x5E1F0A11, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}); }

    // Reactions capture locals of the test body by reference, so no message may reach the model
    // once that body has returned.
    std::function<void(const RKMVC::CMessageI&)> reaction;

protected:
    std::shared_ptr<void> GetTypedSelf() override { return SelfAs<CRecordingModel>(); }

private:
    std::string m_name;
    // Both models write to the fixture's one log, which shows the order across models as well as
    // within each. The log has to outlive them.
    Log& m_log;
};

// Fires on the calling thread, which decides whether the processor delivers at once or queues. The
// 4 comes out as value1, so id 7 is logged as "5004:7/4/0".
void FireChange(ULONGLONG id)
{
    CISChangedEvt event;
    event.Add(id, 4);
    CVQEvent<CISChangedEvt>::Fire(event);
}

void FireDeletion(std::vector<ULONGLONG> ids)
{
    CVQEvent<CISDeletedEvt>::Fire(CISDeletedEvt{ids, nullptr});
}

// Builds the message directly, for tests that call Enqueue without an engine event. Its value1 is
// 1 where FireChange gives 4, so the log tells the two sources apart.
CMessagePtr Change(LONGLONG id)
{
    return std::make_shared<CVQMVCMsgISChangedImpl>(SISChangeRecords{{{id, 0}, 1, 0}});
}

class EngEventsProcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        first = std::make_shared<CRecordingModel>("a", log);
        second = std::make_shared<CRecordingModel>("b", log);
        // The models are notified in list order, which is why each expected log has "a" before "b"
        // for the same message.
        SetAppModels({first, second});
        proc = std::make_unique<CVQEngEventsProc>(executor);
    }
    void TearDown() override
    {
        // The processor goes first, while the models it notifies are still listed.
        proc.reset();
        ClearAppModels();
    }

    // Declared ahead of the models, which hold a reference to it, so it is destroyed after them.
    Log log;
    std::shared_ptr<CGuiExecutorManualImpl> executor = std::make_shared<CGuiExecutorManualImpl>();
    std::shared_ptr<CRecordingModel> first;
    std::shared_ptr<CRecordingModel> second;
    std::unique_ptr<CVQEngEventsProc> proc;
};

TEST_F(EngEventsProcTest, WithTheCountAtTwoOneResumeDeliversNothingAndTheSecondAllInOrder)
{
    proc->SuspendEngineEvents();
    proc->SuspendEngineEvents();
    // Joined at once, so all three changes are queued before the test's thread looks at the count.
    std::jthread([] {
        FireChange(1);
        FireChange(2);
        FireChange(3);
    }).join();
    EXPECT_EQ(proc->GetQueuedCount(), 3u);
    executor->RunPending(); // the drain the worker asked for finds delivery suspended
    proc->ResumeEngineEvents();
    EXPECT_EQ(proc->GetSuspendCount(), 1);
    EXPECT_EQ(proc->GetQueuedCount(), 3u);
    EXPECT_TRUE(log.empty());

    // The count goes from 1 to 0 here and the resume itself drains the queue: the executor isn't
    // run again before the log is checked.
    proc->ResumeEngineEvents();
    EXPECT_EQ(proc->GetSuspendCount(), 0);
    EXPECT_EQ(proc->GetQueuedCount(), 0u);
    EXPECT_EQ(log, (Log{"a:5004:1/4/0", "b:5004:1/4/0", "a:5004:2/4/0", "b:5004:2/4/0", "a:5004:3/4/0",
                        "b:5004:3/4/0"}));
}

TEST_F(EngEventsProcTest, AResumeWithoutSuspendDrainsAndTheCountStaysZero)
{
    std::jthread([] { FireChange(5); }).join();
    EXPECT_TRUE(log.empty()); // the worker did not wait for the GUI loop
    proc->ResumeEngineEvents();
    EXPECT_EQ(proc->GetSuspendCount(), 0);
    EXPECT_EQ(log, (Log{"a:5004:5/4/0", "b:5004:5/4/0"}));
    executor->RunPending(); // the worker's own drain request finds nothing left
    EXPECT_EQ(log.size(), 2u);

    // Shows that the extra resume left no debt: a count that had slipped to -1 would now be 0
    // instead of 1.
    proc->SuspendEngineEvents();
    EXPECT_EQ(proc->GetSuspendCount(), 1);
}

TEST_F(EngEventsProcTest, ADeletionOnAWorkerWaitsForTheGuiLoopAChangeDoesNot)
{
    std::atomic<bool> changed{false};
    std::atomic<bool> deleted{false};
    // Each flag is set only after its firing has returned, so the flags tell which of the two
    // calls is holding the worker.
    std::jthread worker([&] {
        FireChange(7);
        changed = true;
        FireDeletion({8, 9});
        deleted = true;
    });
    // The change's drain request and the deletion's waiting send are both queued.
    for (int i = 0; i < 2000 && (!changed || executor->GetPendingCount() < 2); ++i)
        std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(changed);
    ASSERT_EQ(executor->GetPendingCount(), 2u);
    // Gives a deletion that wrongly doesn't wait the time to return and set its flag before the
    // check.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(deleted); // still waiting: the GUI loop has not run
    EXPECT_TRUE(log.empty());

    for (int i = 0; i < 100 && !deleted; ++i)
        executor->RunOne(100ms);
    worker.join();
    // The change comes out first although the worker waited only for the deletion: both pass
    // through one queue, and the order of firing is kept.
    EXPECT_EQ(log, (Log{"a:5004:7/4/0", "b:5004:7/4/0", "a:5006:8,9", "b:5006:8,9"}));
    EXPECT_EQ(proc->GetQueuedCount(), 0u);
}

TEST_F(EngEventsProcTest, EventsFiredOnTheGuiThreadAreDeliveredBeforeTheFiringReturns)
{
    FireDeletion({4});
    EXPECT_EQ(log, (Log{"a:5006:4", "b:5006:4"}));

    auto item = std::make_shared<CVQISImplEx>();
    item->SetID(6);
    // The 3 passed here becomes value1 and the change kind 2 becomes value2, hence "6/3/2" in the
    // log.
    CEvtISViewISChanged2 viewChanged(item, 3);
    viewChanged.SetChangeKind(2);
    CVQEvent<CEvtISViewISChanged2>::Fire(viewChanged);
    EXPECT_EQ(log, (Log{"a:5006:4", "b:5006:4", "a:5004:6/3/2", "b:5004:6/3/2"}));
    // Nothing was left with the executor, so the deliveries above were made directly on this
    // thread.
    EXPECT_EQ(executor->GetPendingCount(), 0u);
}

TEST_F(EngEventsProcTest, AReentrantDrainDeliversEachMessageOnceAndTheRunningDrainDeliversWhatWasAppended)
{
    bool reacted = false;
    first->reaction = [&](const RKMVC::CMessageI&) {
        if (reacted)
            return;
        // Set before the nested calls, so that the messages they add don't set off the reaction
        // again.
        reacted = true;
        proc->ProcessQueue(); // as a view that drains from inside its update
        FireChange(10);       // a change on the GUI thread asks for a drain at once
        proc->Enqueue(Change(11), false);
    };
    proc->SuspendEngineEvents();
    proc->Enqueue(Change(1), false);
    proc->Enqueue(Change(2), true);
    EXPECT_TRUE(log.empty());
    proc->ResumeEngineEvents();
    // Messages 10 and 11 were added while "a" was still handling 1, yet "b" gets 1 next and 2
    // keeps its place ahead of them: the nested drain delivers nothing itself.
    EXPECT_EQ(log, (Log{"a:5004:1/1/0", "b:5004:1/1/0", "a:5004:2/1/0", "b:5004:2/1/0", "a:5004:10/4/0",
                        "b:5004:10/4/0", "a:5004:11/1/0", "b:5004:11/1/0"}));
    EXPECT_EQ(proc->GetQueuedCount(), 0u);
}

TEST_F(EngEventsProcTest, AThrowingModelKeepsTheHeadAndStopsTheDrain)
{
    // One throw for the drain inside the resume and one for the direct drain, so the third attempt
    // succeeds.
    int throwsLeft = 2;
    second->reaction = [&](const RKMVC::CMessageI&) {
        if (throwsLeft > 0) {
            --throwsLeft;
            throw CVQError(E_FAIL, L"model failed");
        }
    };
    proc->SuspendEngineEvents();
    proc->Enqueue(Change(1), false);
    proc->Enqueue(Change(2), false);
    proc->ResumeEngineEvents(); // swallows the model's error
    EXPECT_EQ(proc->GetQueuedCount(), 2u);
    EXPECT_THROW(proc->ProcessQueue(), CVQError); // a direct drain hands it on
    EXPECT_EQ(proc->GetQueuedCount(), 2u);

    proc->ProcessQueue();
    // Message 1 stays at the head until every model has handled it, so each retry starts again
    // with "a": three attempts log six entries, then message 2 adds its two.
    EXPECT_EQ(log, (Log{"a:5004:1/1/0", "b:5004:1/1/0", "a:5004:1/1/0", "b:5004:1/1/0", "a:5004:1/1/0",
                        "b:5004:1/1/0", "a:5004:2/1/0", "b:5004:2/1/0"}));
    EXPECT_EQ(proc->GetQueuedCount(), 0u);
}

TEST_F(EngEventsProcTest, ASuspensionMadeWhileAModelHandlesAMessageHoldsTheRestBack)
{
    bool suspended = false;
    first->reaction = [&](const RKMVC::CMessageI&) {
        if (!suspended) {
            suspended = true;
            proc->SuspendEngineEvents(); // as a command that starts a scan from a view
        }
    };
    proc->SuspendEngineEvents();
    proc->Enqueue(Change(1), false);
    proc->Enqueue(Change(2), false);
    // The count drops to 0 and the drain starts, but the reaction to message 1 raises it to 1
    // again, so message 2 stays queued until the next resume.
    proc->ResumeEngineEvents();
    EXPECT_EQ(log, (Log{"a:5004:1/1/0", "b:5004:1/1/0"})); // the running message reaches every model
    EXPECT_EQ(proc->GetQueuedCount(), 1u);
    proc->ResumeEngineEvents();
    EXPECT_EQ(log, (Log{"a:5004:1/1/0", "b:5004:1/1/0", "a:5004:2/1/0", "b:5004:2/1/0"}));
    EXPECT_EQ(proc->GetQueuedCount(), 0u);
}

TEST_F(EngEventsProcTest, ASendAfterTheExecutorIsGoneLeavesTheMessageQueuedAndReturns)
{
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "executor destroyed" : "executor stopped");
        log.clear();
        executor = std::make_shared<CGuiExecutorManualImpl>();
        // The new processor replaces the one from the previous pass or from SetUp before any event
        // is fired, so each event is logged once per model.
        proc = std::make_unique<CVQEngEventsProc>(executor);
        if (destroyed)
            executor.reset();
        else
            executor->Stop();
        std::jthread([] {
            FireDeletion({3});
            FireChange(4);
        }).join(); // the deletion did not wait for a GUI loop that will never run
        EXPECT_EQ(proc->GetQueuedCount(), 2u);
        EXPECT_TRUE(log.empty());
        // A direct drain needs no executor, so the messages left behind can still be delivered, in
        // the order they were fired.
        proc->ProcessQueue();
        EXPECT_EQ(log, (Log{"a:5006:3", "b:5006:3", "a:5004:4/4/0", "b:5004:4/4/0"}));
    }
}

TEST_F(EngEventsProcTest, ADrainLeftInTheGuiLoopAfterTheProcessorIsGoneDoesNothing)
{
    std::jthread([] { FireChange(1); }).join();
    ASSERT_EQ(executor->GetPendingCount(), 1u);
    proc.reset();
    // The request still counts as run, but it must cope with the processor being gone.
    EXPECT_EQ(executor->RunPending(), 1u);
    // Fired on the GUI thread, where a processor still listening would have delivered it at once.
    FireChange(2); // no longer listened to
    EXPECT_TRUE(log.empty());
}

} // namespace
