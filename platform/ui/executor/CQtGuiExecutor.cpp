#include "platform/ui/executor/CQtGuiExecutor.h"

#include <QMetaObject>
#include <QThread>
#include <QtDebug>

#include <exception>

namespace qbui {

CQtGuiExecutor::CQtGuiExecutor(ErrorSink onError) : m_onError(std::move(onError)) {}

CQtGuiExecutor::~CQtGuiExecutor()
{
    // Queued calls die with this object; Qt releases their blocked senders.
    m_stopped = true;
}

bool CQtGuiExecutor::IsGuiThread() const
{
    return QThread::currentThread() == thread();
}

void CQtGuiExecutor::RunGuarded(const Task& task)
{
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
    if (m_stopped || !task)
        return false;
    ++m_pending;
    const bool queued = QMetaObject::invokeMethod(
        this,
        [this, task = std::move(task)] {
            --m_pending;
            if (!m_stopped)
                RunGuarded(task);
        },
        Qt::QueuedConnection);
    if (!queued)
        --m_pending;
    return queued;
}

bool CQtGuiExecutor::Send(Task task)
{
    if (m_stopped || !task)
        return false;
    if (IsGuiThread()) {
        RunGuarded(task);
        return true;
    }
    bool ran = false;
    const bool queued = QMetaObject::invokeMethod(
        this,
        [this, &task, &ran] {
            if (m_stopped)
                return;
            RunGuarded(task);
            ran = true;
        },
        Qt::BlockingQueuedConnection);
    return queued && ran;
}

bool CQtGuiExecutor::SendNotify(Task task)
{
    if (m_stopped || !task)
        return false;
    if (IsGuiThread()) {
        RunGuarded(task);
        return true;
    }
    return Post(std::move(task));
}

} // namespace qbui
