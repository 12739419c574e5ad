#include "uifw/widgets/wait/CCancellableWorkerDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

CCancellableWorkerDialog::CCancellableWorkerDialog(UINT templateId, int tickMs, QWidget* parent)
    : CWorkerWaitDialog(templateId, parent), m_timer(new QTimer(this))
{
    // The close box cancels here.
    setWindowFlag(Qt::WindowCloseButtonHint, true);
    m_timer->setInterval(tickMs);
    connect(m_timer, &QTimer::timeout, this, &CCancellableWorkerDialog::OnTick);
}

CCancellableWorkerDialog::~CCancellableWorkerDialog() { WaitForWorker(); }

void CCancellableWorkerDialog::WaitForWorker()
{
    // A window closed some other way than by its worker's end still waits for the worker.
    if (m_worker.joinable())
        m_worker.join();
}

void CCancellableWorkerDialog::StartWorker(std::function<void()> work)
{
    if (m_worker.joinable())
        return;
    m_finished.store(false, std::memory_order_relaxed);
    m_worker = std::jthread([this, work = std::move(work)] {
        work();
        m_finished.store(true, std::memory_order_release);
        // The window ends at once, not at the next tick (a short work would otherwise wait
        // up to a whole tick). A window destroyed first drops the call with its events.
        QMetaObject::invokeMethod(this, &CCancellableWorkerDialog::OnTick, Qt::QueuedConnection);
    });
    m_timer->start();
}

void CCancellableWorkerDialog::OnTick()
{
    if (m_ended)
        return; // the end was handled by the tick before
    const bool ended = m_finished.load(std::memory_order_acquire);
    if (ended) {
        m_ended = true;
        m_timer->stop();
        WaitForWorker();
    }
    OnProgressTick(ended);
    if (ended)
        done(OnWorkerEnded());
}

void CCancellableWorkerDialog::reject()
{
    if (!CanCancel())
        return;
    m_stopAsked = true;
    OnCancel();
}

void CCancellableWorkerDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        reject();
        return;
    }
    CWorkerWaitDialog::keyPressEvent(event);
}

void CCancellableWorkerDialog::closeEvent(QCloseEvent* event)
{
    // Only the worker's end closes the window; the close box is a Cancel.
    event->ignore();
    reject();
}
