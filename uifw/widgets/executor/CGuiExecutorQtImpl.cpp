/*
 * Runs tasks on the GUI thread by handing them to a CQtGuiExecutor, each wrapped in a handler
 * guard first. Post, Send and SendNotify differ only in the executor call they forward to.
 */
#include "uifw/widgets/executor/CGuiExecutorQtImpl.h"

#include "platform/ui/executor/CQtGuiExecutor.h"
#include "uifw/routing/VQHandlerGuard.h"

#include <utility>

namespace {

CGuiExecutorI::Task Guarded(CGuiExecutorI::Task task)
{
    return [task = std::move(task)] { RunHandlerGuarded(L"GUI task", task); };
}

} // namespace

CGuiExecutorQtImpl::CGuiExecutorQtImpl() : m_executor(std::make_unique<QBUI::CQtGuiExecutor>()) {}

CGuiExecutorQtImpl::~CGuiExecutorQtImpl() = default;

bool CGuiExecutorQtImpl::Post(Task task)
{
    // The empty check must come before wrapping: Guarded returns a callable even for an empty
    // task, so the executor could not tell.
    return task && m_executor->Post(Guarded(std::move(task)));
}

bool CGuiExecutorQtImpl::Send(Task task)
{
    return task && m_executor->Send(Guarded(std::move(task)));
}

bool CGuiExecutorQtImpl::SendNotify(Task task)
{
    return task && m_executor->SendNotify(Guarded(std::move(task)));
}

bool CGuiExecutorQtImpl::IsGuiThread() const
{
    return m_executor->IsGuiThread();
}

std::size_t CGuiExecutorQtImpl::GetPendingCount() const
{
    return m_executor->GetPendingCount();
}

void CGuiExecutorQtImpl::Stop()
{
    m_executor->Stop();
}
