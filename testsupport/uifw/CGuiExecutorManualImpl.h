#pragma once
// A GUI executor whose queue runs only when its GUI thread asks: for tests, which drain it
// where the program's event loop would run it. The thread that creates it is its GUI thread. Tasks that throw are logged
// and the queue goes on.

#include "uifw/executor/CGuiExecutorI.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

class CGuiExecutorManualImpl : public CGuiExecutorI {
public:
    CGuiExecutorManualImpl();
    ~CGuiExecutorManualImpl() override;

    bool Post(Task task) override;
    bool Send(Task task) override;
    bool SendNotify(Task task) override;
    bool IsGuiThread() const override;

    // On the GUI thread: runs queued tasks until the queue is empty (tasks queued meanwhile
    // included) and answers how many ran.
    std::size_t RunPending();
    // On the GUI thread: waits up to timeout for a task and runs the first one queued; false
    // when none came.
    bool RunOne(std::chrono::milliseconds timeout);
    std::size_t GetPendingCount() const override;
    // Refuses further tasks, drops the queued ones and releases every waiting sender (its
    // Send answers false). Any thread may call it.
    void Stop();

private:
    struct SSendState;
    bool Enqueue(Task task);
    // With m_mutex held.
    bool TakeOne(Task& task);

    const std::thread::id m_guiThread;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Task> m_queue;
    bool m_stopped = false;
};
