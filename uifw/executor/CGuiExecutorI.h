#pragma once
// Runs work on the GUI thread, the one thread that may touch windows: the stand-in for
// posting and sending window messages from any thread.

#include <cstddef>
#include <functional>
#include <memory>

class CGuiExecutorI {
public:
    using Task = std::function<void()>;

    virtual ~CGuiExecutorI() = default;
    // Queues the task for the GUI thread and returns at once; false when the executor has
    // stopped and the task will never run.
    virtual bool Post(Task task) = 0;
    // Runs the task on the GUI thread and waits until it has run: at once when called on the
    // GUI thread. False when the executor stopped before the task could run.
    virtual bool Send(Task task) = 0;
    // On the GUI thread: runs the task at once. On another thread: queues it and returns
    // without waiting. False when the executor has stopped.
    virtual bool SendNotify(Task task) = 0;
    virtual bool IsGuiThread() const = 0;
    // How many posted tasks have not run yet: a poster (or a posted task) can coalesce by it.
    virtual std::size_t GetPendingCount() const = 0;
};

using CGuiExecutorPtr = std::shared_ptr<CGuiExecutorI>;
