/*
 * Hands tasks from any thread to the GUI thread through a locked queue, with a Qt event posted for
 * each task as the wake-up. Enqueue adds the item and the wake-up together; event() then calls
 * Drain, which takes items from the front and runs them outside the lock. A sender sleeps on the
 * condition variable until its item is done, and the item's ran flag tells it whether the task ran
 * or was dropped. SQueue is shared, so its mutex and flags outlive the executor for threads still
 * using them.
 */
#include "platform/ui/executor/CQtGuiExecutor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QtDebug>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace QBUI {

namespace {

QEvent::Type WakeEventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

} // namespace

struct CQtGuiExecutor::SQueue {
    struct SItem {
        Task task;
        bool waited = false; // a sender waits for it
        bool done = false;
        bool ran = false;
    };

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::shared_ptr<SItem>> items;
    std::size_t pending = 0; // posted items not run yet
    QObject* target = nullptr;
    Qt::HANDLE guiThread = nullptr;
    bool stopped = false;

    // With mutex held. The wake-up is posted under the lock, so the target cannot be
    // destroyed in between (its destructor takes the lock first).
    std::shared_ptr<SItem> Enqueue(Task task, bool waited)
    {
        if (stopped || !target)
            return nullptr;
        auto item = std::make_shared<SItem>();
        item->task = std::move(task);
        item->waited = waited;
        items.push_back(item);
        // Sent items are left out of the count, so a waiting sender does not look like a posted
        // task to code that coalesces.
        if (!waited)
            ++pending;
        QCoreApplication::postEvent(target, new QEvent(WakeEventType()));
        return item;
    }

    // With mutex held.
    void DropAll()
    {
        // Done without ran is what makes a waiting SendVia return false.
        for (auto& item : items)
            item->done = true;
        items.clear();
        pending = 0;
        changed.notify_all();
    }
};

CQtGuiExecutor::CQtGuiExecutor(ErrorSink onError)
    : m_onError(std::move(onError)), m_queue(std::make_shared<SQueue>())
{
    m_queue->target = this;
    m_queue->guiThread = QThread::currentThreadId();
}

CQtGuiExecutor::~CQtGuiExecutor()
{
    // Waits for an Enqueue in progress, then clears the target, so later calls through a kept
    // queue handle are refused.
    std::lock_guard lock(m_queue->mutex);
    m_queue->stopped = true;
    m_queue->target = nullptr;
    m_queue->DropAll();
}

bool CQtGuiExecutor::IsGuiThread() const
{
    return QThread::currentThreadId() == m_queue->guiThread;
}

void CQtGuiExecutor::RunGuarded(const Task& task)
{
    // An exception must not leave here: it would pass through Drain before the item is marked
    // done, and its sender would wait forever. The sender gets true for a task that threw.
    try {
        task();
    } catch (...) {
        if (m_onError)
            m_onError(std::current_exception());
        else
            qWarning("A GUI task ended with an exception");
    }
}

bool CQtGuiExecutor::Post(Task task)
{
    return PostVia(m_queue, std::move(task));
}

bool CQtGuiExecutor::PostVia(const std::shared_ptr<SQueue>& queue, Task task)
{
    if (!queue || !task)
        return false;
    std::lock_guard lock(queue->mutex);
    return queue->Enqueue(std::move(task), false) != nullptr;
}

bool CQtGuiExecutor::SendVia(const std::shared_ptr<SQueue>& queue, Task task)
{
    if (!queue || !task)
        return false;
    std::unique_lock lock(queue->mutex);
    const auto item = queue->Enqueue(std::move(task), true);
    if (!item)
        return false;
    // The lock is held from Enqueue until the wait releases it, so the finish cannot be missed.
    // The condition is tested again on each wake-up, as notify_all wakes the senders of other
    // items too.
    queue->changed.wait(lock, [&] { return item->done; });
    return item->ran;
}

bool CQtGuiExecutor::Send(Task task)
{
    if (!task)
        return false;
    // Queueing and waiting here would block the one thread that can drain the queue. The task
    // therefore runs ahead of tasks already queued.
    if (IsGuiThread()) {
        {
            std::lock_guard lock(m_queue->mutex);
            if (m_queue->stopped)
                return false;
        }
        // The lock is released first, so the task may itself call Post, Send or Stop.
        RunGuarded(task);
        return true;
    }
    return SendVia(m_queue, std::move(task));
}

bool CQtGuiExecutor::SendNotify(Task task)
{
    return IsGuiThread() ? Send(std::move(task)) : Post(std::move(task));
}

std::size_t CQtGuiExecutor::GetPendingCount() const
{
    std::lock_guard lock(m_queue->mutex);
    return m_queue->pending;
}

void CQtGuiExecutor::Stop()
{
    std::lock_guard lock(m_queue->mutex);
    m_queue->stopped = true;
    m_queue->DropAll();
}

bool CQtGuiExecutor::event(QEvent* event)
{
    if (event->type() != WakeEventType())
        return QObject::event(event);
    Drain();
    return true;
}

void CQtGuiExecutor::Drain()
{
    // One wake-up runs all that is queued, including tasks added meanwhile; the wake-ups left over
    // find the queue empty and return.
    for (;;) {
        std::shared_ptr<SQueue::SItem> item;
        {
            std::lock_guard lock(m_queue->mutex);
            if (m_queue->stopped || m_queue->items.empty())
                return;
            item = std::move(m_queue->items.front());
            m_queue->items.pop_front();
            // Counted off before the task runs, so a task that asks for the pending count does not
            // find itself in it.
            if (!item->waited)
                --m_queue->pending;
        }
        RunGuarded(item->task);
        std::lock_guard lock(m_queue->mutex);
        // An item taken off the queue is out of DropAll's reach: if Stop comes while its task
        // runs, its sender still gets true.
        item->ran = true;
        item->done = true;
        m_queue->changed.notify_all();
    }
}

} // namespace QBUI
