#pragma once
// The copy progress dialog as the copy-files command uses it (the window code implements
// it; CVQDlgCopyProgressNoUIImpl runs without windows). It hands the command the
// listeners of its two bars (CVQDoublePrgOperationI), runs the command on a worker thread
// under a clone of the UI context whose breaker belongs to the context id, and ends when
// the worker has ended. Its Cancel fires CWndCntxOpBrokenEvt with the context id.

#include "core/uicontext/CVQCommandI.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <functional>
#include <memory>

class CVQDlgCopyProgressI {
public:
    virtual ~CVQDlgCopyProgressI() = default;
    // 0 when the worker has ended; -1 when the dialog could not run.
    virtual int DoModal() = 0;
    // The window that owns prompts while the dialog is shown (0 without windows).
    virtual std::uintptr_t GetWindow() const = 0;
};

using CVQDlgCopyProgressPtr = std::shared_ptr<CVQDlgCopyProgressI>;
// Makes the dialog for the command, the UI context and the context id.
using CVQDlgCopyProgressFactory =
    std::function<CVQDlgCopyProgressPtr(const CVQCommandPtr& command, const CVQUICntxPtr& uiContext, DWORD contextId)>;
