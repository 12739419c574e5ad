#include "app/queue/CVQEngEventsProc.h"

#include "app/core/VQISRefHelpers.h"
#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/models/VQAppModels.h"
#include "core/errors/VQError.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <utility>

namespace VQAppCore {

struct CVQEngEventsProc::SState {
    mutable std::mutex lock;           // guards queue, and nothing but the list operations
    std::deque<CMessagePtr> queue;     // first in, first out
    std::atomic<int> suspendCount{0};
    std::atomic<bool> draining{false}; // a drain is delivering
    // A drain task from another thread waits in the executor: further changes need not
    // queue one more, that drain will deliver them too.
    std::atomic<bool> drainPosted{false};

    CMessagePtr Head() const
    {
        std::lock_guard guard(lock);
        return queue.empty() ? nullptr : queue.front();
    }

    // Removes the head only when it is still the delivered message (the queue may have been
    // emptied by the processor's destruction while a model handled it), and answers the next.
    CMessagePtr RemoveHeadTakeNext(const CMessagePtr& delivered)
    {
        std::lock_guard guard(lock);
        if (!queue.empty() && queue.front() == delivered)
            queue.pop_front();
        return queue.empty() ? nullptr : queue.front();
    }

    void Drain();
};

namespace {

// Delivers one message to every model of the list, in list order.
void DeliverToModels(const std::vector<CVQAppModelPtr>& models, RKMVC::CMessageI* message)
{
    for (const CVQAppModelPtr& model : models) {
        if (model)
            model->Notify(0, message);
    }
}

class CDrainingMark {
public:
    explicit CDrainingMark(std::atomic<bool>& draining) : m_draining(draining) {}
    ~CDrainingMark() { m_draining.store(false); }
    CDrainingMark(const CDrainingMark&) = delete;
    CDrainingMark& operator=(const CDrainingMark&) = delete;

private:
    std::atomic<bool>& m_draining;
};

} // namespace

void CVQEngEventsProc::SState::Drain()
{
    if (suspendCount.load() != 0)
        return;
    // One drain at a time: a second one (a model's reaction that drains again) would deliver
    // the head twice and remove a message the first one still delivers.
    if (draining.exchange(true))
        return;
    CDrainingMark mark(draining);
    // The models as they are when the drain starts, held while they are notified (a model
    // may change the list).
    const std::vector<CVQAppModelPtr> models = GetAppModels();
    // A suspension made while a model handles a message holds the rest back as well.
    for (CMessagePtr head = Head(); head && suspendCount.load() == 0;) {
        DeliverToModels(models, head.get());
        head = RemoveHeadTakeNext(head);
    }
}

CVQEngEventsProc::CVQEngEventsProc(const CGuiExecutorPtr& executor)
    : CEngineEvtISHandlerBase(JoinLater), m_state(std::make_shared<SState>()), m_executor(executor)
{
    JoinEvents();
}

CVQEngEventsProc::~CVQEngEventsProc()
{
    LeaveEvents();
    std::deque<CMessagePtr> dropped;
    {
        std::lock_guard guard(m_state->lock);
        dropped.swap(m_state->queue);
    }
}

void CVQEngEventsProc::Append(CMessagePtr message)
{
    std::lock_guard guard(m_state->lock);
    m_state->queue.push_back(std::move(message));
}

void CVQEngEventsProc::AskToDrain(bool blocking)
{
    const CGuiExecutorPtr executor = m_executor.lock();
    if (!executor)
        return; // the GUI loop is gone (exit): the message stays queued
    const std::weak_ptr<SState> weakState = m_state;
    const auto drain = [weakState] {
        if (const auto state = weakState.lock())
            state->Drain();
    };
    if (blocking) {
        // False when the executor stopped before the drain ran: the message stays queued.
        executor->Send(drain);
        return;
    }
    if (executor->IsGuiThread()) {
        executor->SendNotify(drain);
        return;
    }
    if (m_state->drainPosted.load(std::memory_order_relaxed) || m_state->drainPosted.exchange(true))
        return;
    const bool posted = executor->SendNotify([weakState] {
        if (const auto state = weakState.lock()) {
            // Cleared before the drain looks at the queue: a change appended after this
            // point posts a drain of its own.
            state->drainPosted.store(false);
            state->Drain();
        }
    });
    if (!posted)
        m_state->drainPosted.store(false);
}

void CVQEngEventsProc::Enqueue(CMessagePtr message, bool blocking)
{
    VQVerifyNotNull(message.get());
    Append(std::move(message));
    AskToDrain(blocking);
}

bool CVQEngEventsProc::OnISDeleted(const CISDeletedEvt& event, CVQCmdCallbackI*)
{
    try {
        SISKeyArray keys;
        VQVerify(GetISRefArray(event.ids, keys));
        Enqueue(std::make_shared<CVQMVCMsgISDeletedImpl>(std::move(keys)), true);
    } catch (const CVQError&) {
        // An event whose ids cannot be turned into keys is dropped.
    }
    return true;
}

bool CVQEngEventsProc::OnISChanged(const CISChangedEvt& event, CVQCmdCallbackI*)
{
    Enqueue(std::make_shared<CVQMVCMsgISChangedImpl>(event), false);
    return true;
}

bool CVQEngEventsProc::OnISViewISChanged(const CEvtISViewISChanged2& event, CVQCmdCallbackI*)
{
    Enqueue(std::make_shared<CVQMVCMsgISChangedImpl>(event), false);
    return true;
}

void CVQEngEventsProc::ProcessQueue()
{
    // Held for the whole drain: a model may destroy the processor while it is notified.
    const std::shared_ptr<SState> state = m_state;
    state->Drain();
}

void CVQEngEventsProc::SuspendEngineEvents() noexcept
{
    m_state->suspendCount.fetch_add(1);
}

void CVQEngEventsProc::ResumeEngineEvents() noexcept
{
    int count = m_state->suspendCount.load();
    while (count > 0 && !m_state->suspendCount.compare_exchange_weak(count, count - 1)) {
    }
    if (m_state->suspendCount.load() != 0)
        return;
    try {
        ProcessQueue();
    } catch (...) {
        // The message stays at the head for the next drain.
    }
}

int CVQEngEventsProc::GetSuspendCount() const
{
    return m_state->suspendCount.load();
}

std::size_t CVQEngEventsProc::GetQueuedCount() const
{
    std::lock_guard guard(m_state->lock);
    return m_state->queue.size();
}

} // namespace VQAppCore
