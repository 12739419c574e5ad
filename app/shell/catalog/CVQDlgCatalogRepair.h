#pragma once
// The dialog shown while a catalogue is repaired: the status text and the bars of the
// whole repair and of its current step. The repair command runs on a worker thread; the
// dialog looks every 100 ms whether it has ended and then closes with OK, handing the
// worker's result back (GetResult: S_OK when the command succeeded, else E_FAIL, also when
// it threw). The repair cannot be cancelled: Return, Escape and the close box do nothing.
// While it is shown, questions the command asks through the UI engine are owned by it.
// GUI thread, except the worker.

#include "core/uicontext/CVQCommandI.h"
#include "uifw/widgets/wait/CWorkerWaitDialog.h"

#include <atomic>
#include <thread>

class QLabel;
class QProgressBar;
class QTimer;
class CVQUIEngine;

namespace QBUI {

class CVQDlgCatalogRepair : public CWorkerWaitDialog {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11159;
    static constexpr UINT kOverallBar = 871;
    static constexpr UINT kStepBar = 872;
    static constexpr UINT kStatusText = 1702;
    static constexpr int kPollIntervalMs = 100;

    // What the worker runs.
    struct SWorkerRecord {
        CVQUICntxPtr uiContext;
        CVQCommandPtr command;
    };

    // engine: where the dialog is pushed as the owner of questions (none: nowhere).
    CVQDlgCatalogRepair(SWorkerRecord record, CVQUIEngine* engine = nullptr, QWidget* parent = nullptr);
    ~CVQDlgCatalogRepair() override;

    // Valid once the dialog has ended.
    HRESULT GetResult() const { return m_result.load(); }

protected:
    void OnInitDialog() override;
    void hideEvent(QHideEvent* event) override;

private:
    void StartWorker();
    void RunCommand();
    void OnTick();

    SWorkerRecord m_record;
    CVQUIEngine* m_engine;
    bool m_ownerPushed = false;
    CVQProgressUIPtr m_first;
    CVQProgressUIPtr m_second;
    QProgressBar* m_overall;
    QProgressBar* m_step;
    QLabel* m_status;
    QTimer* m_timer;
    std::thread m_worker;
    std::atomic<bool> m_finished{false};
    std::atomic<HRESULT> m_result{E_FAIL};
};

} // namespace QBUI
