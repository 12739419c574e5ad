#pragma once
// The progress dialog of the copy of catalogued files back to disk (214): an animation, the
// status text and bar of the current file and the bar of the whole copy. It runs the
// command on its worker thread (CCancellableWorkerDialog) under a clone of the UI context
// whose breaker belongs to the operation id, and closes at its first 10 ms tick after the
// worker ended, however the command ended (the command reports its own failures).
//
// Cancel (the button, Escape or the close box) stops nothing itself: it fires
// CWndCntxOpBrokenEvt with the operation id, and the dialog stays until the command has
// noticed and its worker ended. Prompts the command asks on its worker are owned by this
// dialog (GetWindow). GUI thread, except the worker.

#include "services/commands/copy/CVQDlgCopyProgressI.h"
#include "uifw/widgets/wait/CCancellableWorkerDialog.h"

#include <atomic>

class QLabel;
class QProgressBar;
class QPushButton;

class CVQDlgCopyProgress : public CCancellableWorkerDialog, public CVQDlgCopyProgressI {
    Q_OBJECT
public:
    static constexpr UINT kTemplateId = 11112;
    static constexpr UINT kAnimationId = 40001;
    static constexpr UINT kAnimationControl = 10205;
    static constexpr UINT kOverallBar = 871;
    static constexpr UINT kFileBar = 872;
    static constexpr UINT kStatusText = 652;
    static constexpr int kTickMs = 10;

    CVQDlgCopyProgress(CVQCommandPtr command, CVQUICntxPtr uiContext, DWORD operationId, QWidget* parent = nullptr);
    ~CVQDlgCopyProgress() override;

    // Runs the dialog: 0 once the worker has ended.
    int DoModal() override;
    std::uintptr_t GetWindow() const override;

    // The worker's exit code: 1 when the command succeeded, 0 when it failed or threw.
    int GetExitCode() const { return m_exitCode.load(); }
    // How often Cancel fired the operation-broken event.
    int GetCancelCount() const { return m_cancels; }

    // A factory for the copy command's seam.
    static CVQDlgCopyProgressFactory Factory();

protected:
    void OnInitDialog() override;
    void OnCancel() override;
    int OnWorkerEnded() override { return 0; }

private:
    void RunCommand();

    CVQCommandPtr m_command;
    CVQUICntxPtr m_uiContext;
    DWORD m_operationId;
    CVQProgressUIPtr m_first;
    CVQProgressUIPtr m_second;
    QLabel* m_animation;
    QProgressBar* m_overall;
    QProgressBar* m_file;
    QLabel* m_status;
    std::atomic<int> m_exitCode{0};
    int m_cancels = 0;
};
