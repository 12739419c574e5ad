#pragma once
// The GUI executor of the running program: tasks go through the Qt event loop of the
// thread that creates the executor (the GUI thread). A task that throws is logged and the
// loop goes on. Create and destroy it on the GUI thread.

#include "uifw/executor/CGuiExecutorI.h"

#include <cstddef>
#include <memory>

namespace QBUI {
class CQtGuiExecutor;
}

class CGuiExecutorQtImpl : public CGuiExecutorI {
public:
    CGuiExecutorQtImpl();
    ~CGuiExecutorQtImpl() override;

    bool Post(Task task) override;
    bool Send(Task task) override;
    bool SendNotify(Task task) override;
    bool IsGuiThread() const override;

    // Posted tasks that have not run yet (for posters that coalesce).
    std::size_t GetPendingCount() const override;
    // Refuses further tasks and releases waiting senders with false; any thread.
    void Stop();

private:
    std::unique_ptr<QBUI::CQtGuiExecutor> m_executor;
};
