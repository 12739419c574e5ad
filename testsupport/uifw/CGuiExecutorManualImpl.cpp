/*
 * Keeps tasks in a queue under m_mutex, which any thread may fill and the GUI thread empties.
 * Tasks run with the mutex released, so a task may itself queue more or call Stop. One condition
 * variable serves both the GUI thread waiting for work and senders waiting for their task to
 * finish. Once m_stopped is set it stays set.
 */
#include "testsupport/uifw/CGuiExecutorManualImpl.h"

#include "core/errors/VQError.h"
#include "uifw/routing/VQHandlerGuard.h"

#include <utility>

CGuiExecutorManualImpl::CGuiExecutorManualImpl() : m_guiThread(std::this_thread::get_id()) {}

CGuiExecutorManualImpl::~CGuiExecutorManualImpl()
{
    Stop();
}

bool CGuiExecutorManualImpl::IsGuiThread() const
{
    return std::this_thread::get_id() == m_guiThread;
}

bool CGuiExecutorManualImpl::Enqueue(Task task)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopped)
            return false;
        m_queue.push_back(std::move(task));
    }
    // Wakes all waiters: a single wakeup could go to a blocked sender and leave RunOne asleep
    // although a task is there.
    m_changed.notify_all();
    return true;
}

bool CGuiExecutorManualImpl::Post(Task task)
{
    return Enqueue(std::move(task));
}

bool CGuiExecutorManualImpl::SendNotify(Task task)
{
    // From another thread the task is only queued. On the GUI thread it runs at once, ahead of
    // whatever is queued.
    if (!IsGuiThread())
        return Enqueue(std::move(task));
    {
        std::lock_guard lock(m_mutex);
        if (m_stopped)
            return false;
    }
    RunHandlerGuarded(L"CGuiExecutorManualImpl task", task);
    return true;
}

// What a waiting sender and the GUI thread share; it outlives a dropped queue entry.
struct CGuiExecutorManualImpl::SSendState {
    bool done = false;
};

bool CGuiExecutorManualImpl::Send(Task task)
{
    // Waiting here would deadlock, since this is the thread that has to run the queue.
    if (IsGuiThread())
        return SendNotify(std::move(task));
    auto state = std::make_shared<SSendState>();
    Task wrapped = [this, state, t = std::move(task)] {
        RunHandlerGuarded(L"CGuiExecutorManualImpl task", t);
        {
            // done changes under the mutex, so the sender cannot miss the wakeup between testing
            // it and going to sleep.
            std::lock_guard lock(m_mutex);
            state->done = true;
        }
        m_changed.notify_all();
    };
    std::unique_lock lock(m_mutex);
    if (m_stopped)
        return false;
    m_queue.push_back(std::move(wrapped));
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return state->done || m_stopped; });
    // A task that finished before Stop still answers true. If Stop comes while the task is
    // running, the answer is false although the task runs on; its own reference to state keeps
    // that valid.
    return state->done;
}

bool CGuiExecutorManualImpl::TakeOne(Task& task)
{
    if (m_queue.empty())
        return false;
    task = std::move(m_queue.front());
    m_queue.pop_front();
    return true;
}

std::size_t CGuiExecutorManualImpl::RunPending()
{
    VQVerify(IsGuiThread());
    std::size_t ran = 0;
    for (;;) {
        Task task;
        {
            std::unique_lock lock(m_mutex);
            if (!TakeOne(task))
                return ran;
        }
        RunHandlerGuarded(L"CGuiExecutorManualImpl task", task);
        // With three tasks queued, one of which posts another, the answer is 4.
        ++ran;
    }
}

bool CGuiExecutorManualImpl::RunOne(std::chrono::milliseconds timeout)
{
    VQVerify(IsGuiThread());
    Task task;
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, timeout, [&] { return !m_queue.empty() || m_stopped; });
        if (!TakeOne(task))
            return false;
    }
    RunHandlerGuarded(L"CGuiExecutorManualImpl task", task);
    return true;
}

std::size_t CGuiExecutorManualImpl::GetPendingCount() const
{
    std::lock_guard lock(m_mutex);
    return m_queue.size();
}

void CGuiExecutorManualImpl::Stop()
{
    // Declared outside the locked block so that the dropped tasks are destroyed after m_mutex is
    // released; what they captured may call the executor from its destructor.
    std::deque<Task> dropped;
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
        dropped.swap(m_queue);
    }
    m_changed.notify_all();
}
