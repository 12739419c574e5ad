#pragma once
// The copy progress dialog without windows: DoModal runs the command on a worker thread
// and waits for it; Cancel (from any thread) breaks the whole operation as the dialog's
// button does. The two listeners are what the bars would be.

#include "services/commands/copy/CVQDlgCopyProgressI.h"

#include "core/uicontext/CVQProgressUII.h"

#include <atomic>

class CVQDlgCopyProgressNoUIImpl : public CVQDlgCopyProgressI {
public:
    CVQDlgCopyProgressNoUIImpl(CVQCommandPtr command, CVQUICntxPtr uiContext, DWORD contextId,
                               CVQProgressUIPtr first = nullptr, CVQProgressUIPtr second = nullptr);

    int DoModal() override;
    std::uintptr_t GetWindow() const override { return 0; }
    void Cancel();
    // What the command's Execute returned on the worker (false also when it threw or could
    // not start).
    bool GetResult() const { return m_result.load(); }

    // A factory for the copy-files command that makes this dialog with the listeners.
    static CVQDlgCopyProgressFactory Factory(CVQProgressUIPtr first = nullptr, CVQProgressUIPtr second = nullptr);

private:
    CVQCommandPtr m_command;
    CVQUICntxPtr m_uiContext;
    DWORD m_contextId;
    CVQProgressUIPtr m_first;
    CVQProgressUIPtr m_second;
    std::atomic<bool> m_result{false};
};
