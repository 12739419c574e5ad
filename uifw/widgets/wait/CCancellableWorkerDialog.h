#pragma once
// The base of the windows that show a worker's progress and let the user stop it (the scan
// and copy progress). The window runs its work on a thread of its own (StartWorker, from
// OnInitDialog); a tick lets it show the work's progress and looks whether the work has
// ended; the work's end also asks for a tick at once. Once it has ended, the worker is joined
// and the window ends with OnWorkerEnded's answer (once).
// Cancel (a button wired to reject, Escape, the close box) only asks the work to stop
// (OnCancel, when CanCancel allows it): the window stays until the worker has ended. Enter
// does nothing. The window never goes before its worker (WaitForWorker, the destructor).
// GUI thread, except the work.

#include "uifw/widgets/wait/CWorkerWaitDialog.h"

#include <atomic>
#include <functional>
#include <thread>

class QTimer;

class CCancellableWorkerDialog : public CWorkerWaitDialog {
    Q_OBJECT
public:
    CCancellableWorkerDialog(UINT templateId, int tickMs, QWidget* parent = nullptr);
    ~CCancellableWorkerDialog() override;

    // Cancel: asks the work to stop; the window stays until it has.
    void reject() override;
    // The user asked the work to stop.
    bool IsStopAsked() const { return m_stopAsked; }

protected:
    // Runs work on the worker thread and starts the ticks; once per window. work catches
    // what it throws.
    void StartWorker(std::function<void()> work);
    // Joins the worker. A derived window whose work uses its members calls it first in its
    // destructor, so that the work never outlives them.
    void WaitForWorker();
    // Whether Cancel asks the work to stop now (default: always).
    virtual bool CanCancel() const { return true; }
    // Asks the work to stop (through its breaker); each Cancel calls it.
    virtual void OnCancel() = 0;
    // Each tick: shows the work's progress. ended: the last tick, the worker is joined.
    virtual void OnProgressTick(bool ended) { (void)ended; }
    // The work has ended and its worker is joined: the window's modal result.
    virtual int OnWorkerEnded() = 0;

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnTick();

    QTimer* m_timer;
    std::jthread m_worker;
    std::atomic<bool> m_finished{false};
    bool m_ended = false;
    bool m_stopAsked = false;
};
