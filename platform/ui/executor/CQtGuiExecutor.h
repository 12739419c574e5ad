#pragma once

// Runs tasks on the GUI thread through the Qt event loop: the thread that creates the
// executor is its GUI thread. Post queues a task and returns; Send from another thread
// waits until the task has run (a blocking queued call), on the GUI thread it runs the task
// at once; SendNotify runs at once on the GUI thread and posts from any other.
// The pending count tells how many posted tasks have not run yet, so that a poster can
// coalesce (post only when none of its kind is waiting).

#include <QObject>

#include <atomic>
#include <cstddef>
#include <functional>

namespace qbui {

class CQtGuiExecutor : public QObject {
    Q_OBJECT
public:
    using Task = std::function<void()>;
    // Called with the task's exception on the GUI thread; the queue goes on.
    using ErrorSink = std::function<void(std::exception_ptr)>;

    explicit CQtGuiExecutor(ErrorSink onError = {});
    ~CQtGuiExecutor() override;

    // False when the executor has stopped: the task will never run.
    bool Post(Task task);
    // False when the executor stopped (or was destroyed) before the task could run.
    bool Send(Task task);
    bool SendNotify(Task task);
    bool IsGuiThread() const;

    std::size_t GetPendingCount() const { return m_pending.load(); }
    // Refuses further tasks; queued ones are dropped when their turn comes, and a waiting
    // sender is released with false. Any thread may call it.
    void Stop() { m_stopped = true; }
    bool IsStopped() const { return m_stopped.load(); }

private:
    void RunGuarded(const Task& task);

    ErrorSink m_onError;
    std::atomic<std::size_t> m_pending{0};
    std::atomic<bool> m_stopped{false};
};

} // namespace qbui
