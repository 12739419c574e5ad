#pragma once
// The engine-event processor: turns the item-deleted, item-changed and item-view-changed
// events, fired on whatever thread changes the catalogue, into item messages, queues them and
// has the GUI thread deliver them to every application model (GetAppModels(), in list order,
// Notify with hint 0). Deletions wait until the GUI thread has handled the queue (a worker
// that deletes items goes on only after the views forgot them); changes never wait.
//
// Delivery can be suspended around long operations: the queue then only grows and is
// delivered when the last resume brings the count back to 0.
//
// Threads: the events and Enqueue may come from any thread; ProcessQueue, SuspendEngineEvents
// and ResumeEngineEvents belong to the GUI thread (the executor's). The queue lock is held
// only for the list operation itself, never while a message is delivered or the GUI thread
// is asked to drain, so a worker waiting in a deletion never deadlocks with the drain.
//
// Destroy the processor on the GUI thread after the executor has stopped, or when no worker
// can be deleting items: leaving the events waits for a worker inside a handler, and a
// deletion waits for the GUI thread.

#include "app/events/CEngineEvtISHandlerBase.h"
#include "uifw/executor/CGuiExecutorI.h"
#include "uifw/mvc/CMessageI.h"

#include <cstddef>
#include <memory>

namespace VQAppCore {

using CMessagePtr = std::shared_ptr<RKMVC::CMessageI>;

class CVQEngEventsProc : public CEngineEvtISHandlerBase {
public:
    // Joins the three events as its last step. The processor does not keep the executor
    // alive: once it is gone (or stopped) messages stay queued until a drain on the GUI
    // thread, and deletions no longer wait.
    explicit CVQEngEventsProc(const CGuiExecutorPtr& executor);
    ~CVQEngEventsProc() override;

    // The deleted items' ids as one 5006 message; waits for the GUI thread. Ids that cannot
    // be turned into keys drop the event without a message.
    bool OnISDeleted(const CISDeletedEvt& event, CVQCmdCallbackI* callback) override;
    // One 5004 message with a record per change, in the event's order.
    bool OnISChanged(const CISChangedEvt& event, CVQCmdCallbackI* callback) override;
    // One 5004 message with one record: the item's key, the event's value and change kind.
    bool OnISViewISChanged(const CEvtISViewISChanged2& event, CVQCmdCallbackI* callback) override;

    // Appends a message built elsewhere and asks the GUI thread to drain: waiting for it
    // when blocking is true.
    void Enqueue(CMessagePtr message, bool blocking);

    // The drain (GUI thread): nothing while suspended; else delivers the head to every model
    // and then removes it, until the queue is empty, messages appended meanwhile included.
    // A drain started while another one runs (a model's reaction) returns at once: the
    // running one delivers what was appended. An exception from a model leaves the message
    // at the head, stops the drain and goes to the caller.
    void ProcessQueue();

    // Suspends delivery (counted).
    void SuspendEngineEvents() noexcept;
    // Counts a suspension down (never below 0) and drains when the count is 0, also without
    // a preceding suspend. An exception from the drain is swallowed.
    void ResumeEngineEvents() noexcept;

    int GetSuspendCount() const;
    std::size_t GetQueuedCount() const;

private:
    struct SState;

    void Append(CMessagePtr message);
    void AskToDrain(bool blocking);

    // Shared with the drain tasks handed to the executor, which may run after the processor
    // is gone (they then do nothing).
    std::shared_ptr<SState> m_state;
    std::weak_ptr<CGuiExecutorI> m_executor;
};

} // namespace VQAppCore
