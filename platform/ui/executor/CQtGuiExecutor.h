#pragma once

// Runs tasks on the GUI thread through the Qt event loop: the thread that creates the
// executor is its GUI thread. Post queues a task and returns; Send from another thread
// queues it and waits until it has run, on the GUI thread it runs the task at once;
// SendNotify runs at once on the GUI thread and posts from any other. Posted and sent tasks
// run in the order they were queued. The pending count tells how many posted tasks have not
// run yet, so that a poster can coalesce (post only when none of its kind is waiting).
//
// The queue and the waits are ours (a mutex and a condition variable); the event loop only
// wakes the GUI thread to drain it. So a waiting sender is released however the executor
// ends (Stop or destruction), and the thread checkers see every hand-over.

#include <QObject>

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>

namespace QBUI {

class CQtGuiExecutor : public QObject {
    Q_OBJECT
public:
    using Task = std::function<void()>;
    // Called with the task's exception on the GUI thread; the queue goes on.
    using ErrorSink = std::function<void(std::exception_ptr)>;
    // The queue of an executor, which outlives it for the threads that still hold it.
    struct SQueue;

    explicit CQtGuiExecutor(ErrorSink onError = {});
    // Stops: what is queued is dropped, waiting senders are released with false.
    ~CQtGuiExecutor() override;

    // False when the executor has stopped: the task will never run.
    bool Post(Task task);
    // False when the executor stopped (or was destroyed) before the task could run.
    bool Send(Task task);
    bool SendNotify(Task task);
    bool IsGuiThread() const;

    std::size_t GetPendingCount() const;
    // Refuses further tasks, drops the queued ones and releases every waiting sender (its
    // Send answers false). Any thread may call it.
    void Stop();

    // For a thread that must reach the GUI thread while the executor may be going away:
    // it takes the handle while the executor surely lives, then sends through the handle.
    std::shared_ptr<SQueue> GetQueue() const { return m_queue; }
    static bool SendVia(const std::shared_ptr<SQueue>& queue, Task task);
    static bool PostVia(const std::shared_ptr<SQueue>& queue, Task task);

protected:
    bool event(QEvent* event) override;

private:
    void Drain();
    void RunGuarded(const Task& task);

    ErrorSink m_onError;
    std::shared_ptr<SQueue> m_queue;
};

} // namespace QBUI
