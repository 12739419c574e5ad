#pragma once
// The scan progress window: runs one scan or update on its worker thread while it shows the
// item being read, the two counters, the state, the elapsed time and the per-file errors,
// and offers Cancel. Cancel breaks the run through the breaker of operation 0 and waits for
// the worker: the window closes only once the worker has ended (a tick of 100 ms looks;
// CCancellableWorkerDialog).
// How the run ended follows SScanRunEnd's rule (the user's stop is Cancel); a failed run's
// text, which the worker's error carries, is shown over the window before it closes. The
// modal result is 1 when the run succeeded, else 0.

#include "services/commands/scan/CScanProgressDisplayI.h"
#include "services/commands/scan/ScanRunEnd.h"
#include "uifw/widgets/wait/CCancellableWorkerDialog.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QListWidget;
class QMovie;
class QPushButton;

namespace QBUI {

class CVQDlgScanProgress : public CCancellableWorkerDialog {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11104;
    static constexpr int kIdPath = 652;
    static constexpr int kIdFiles = 654;
    static constexpr int kIdNested = 657;
    static constexpr int kIdElapsed = 659;
    static constexpr int kIdState = 660;
    static constexpr int kIdErrors = 661;
    static constexpr int kIdDetails = 663;
    static constexpr int kIdAnimation = 10205;
    static constexpr int kTickMs = 100;

    // The run on the worker: answers the scanner's HRESULT and sets the id of the new entry
    // (scan) or of the updated one (update) when it succeeded.
    using Run = std::function<HRESULT(std::uint64_t& resultId)>;

    // run is called once, on the worker; status and sink are read by the window's ticks.
    CVQDlgScanProgress(Run run, std::shared_ptr<VQScan::CScanStat> status, CVQScanLogRTUIPtr sink,
                       QWidget* parent = nullptr);
    ~CVQDlgScanProgress() override;

    bool IsSucceeded() const { return m_succeeded; }
    bool IsCancelled() const { return m_cancelled; }
    // The animation playing (null when none could be had).
    QMovie* GetAnimation() const { return m_movie; }
    // Its resource id in the common module (0 before the first).
    UINT GetAnimationId() const { return m_movie ? m_animationId : 0; }
    std::uint64_t GetResultISID() const { return m_resultId; }
    HRESULT GetResult() const { return m_end.result; }
    // How the run ended, with the worker's error when it failed (once the window closed).
    const SScanRunEnd& GetEnd() const { return m_end; }

    // While it is shown the window owns the questions its run asks (a medium to insert, a
    // file that cannot be read): push makes it the owner of the prompts, pop gives that
    // back. Set before it is shown.
    void SetOwnerStack(std::function<void(QWidget*)> push, std::function<void()> pop)
    {
        m_pushOwner = std::move(push);
        m_popOwner = std::move(pop);
    }

    void done(int result) override;

    // "hh:mm:ss" with the hours counted on past a day.
    static std::wstring FormatElapsed(std::int64_t seconds);

protected:
    void OnInitDialog() override;
    // Cancel, Escape and the close box: the run is asked to stop; the window stays until it
    // has. Not once the run is stopping.
    bool CanCancel() const override;
    void OnCancel() override;
    void OnProgressTick(bool ended) override;
    int OnWorkerEnded() override;

private:
    void ShowFailure();
    void PopOwner();
    void ShowStatus();
    void ShowState(std::int32_t state);
    void ToggleDetails();

    Run m_run;
    std::shared_ptr<VQScan::CScanStat> m_status;
    CVQScanLogRTUIPtr m_sink;
    SScanRunEnd m_end; // written by the worker
    std::uint64_t m_resultId = 0;
    bool m_succeeded = false;
    bool m_cancelled = false;
    std::int32_t m_lastState = -1;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastElapsed;

    QLabel* m_path;
    QLabel* m_files;
    QLabel* m_nested;
    QLabel* m_elapsed;
    QLabel* m_state;
    QLabel* m_animation;
    QMovie* m_movie = nullptr; // the label's
    UINT m_animationId = 0;
    QListWidget* m_errors;
    QPushButton* m_details;
    QPushButton* m_cancel;
    std::function<void(QWidget*)> m_pushOwner;
    std::function<void()> m_popOwner;
    bool m_ownerPushed = false;
};

// The scan progress of the scan and update commands: runs the command's scan on the
// window's worker, its context breaking when operation 0 is cancelled (the window's Cancel).
class CScanProgressDisplayDlgImpl : public CScanProgressDisplayI {
public:
    // Runs a made window modally; empty: QDialog::exec.
    using ModalRunner = std::function<int(QDialog&)>;
    // The owner of the prompts, made and given back (CVQDlgScanProgress::SetOwnerStack).
    struct SOwnerStack {
        std::function<void(QWidget*)> push;
        std::function<void()> pop;
    };
    explicit CScanProgressDisplayDlgImpl(ModalRunner runner = {}, SOwnerStack owners = {})
        : m_runner(std::move(runner)), m_owners(std::move(owners))
    {
    }
    SScanRunEnd Show(CScanRun& run, const CVQScanLogRTUIPtr& sink) override;

private:
    ModalRunner m_runner;
    SOwnerStack m_owners;
};

} // namespace QBUI
