#pragma once
// The window UI context: the base context's parts plus the wait cursor. BeginWait shows the
// wait cursor when the context is not waiting yet; the EndWait that ends the outermost wait
// puts back the cursor that was shown before. Called on a worker, the cursor is changed on
// the GUI thread while the worker waits.

#include "core/uicontext/CVQUICntxBaseImpl.h"

#include <memory>
#include <mutex>

namespace QBUI {
class CCursorStack;
}

class CVQUICntxWndImpl : public CVQUICntxBaseImpl {
public:
    CVQUICntxWndImpl();
    // Puts back the cursor when the wait cursor is still shown. Destroy it on the GUI thread
    // or after the GUI thread has ended.
    ~CVQUICntxWndImpl() override;

    void BeginWait() override;
    void EndWait() override;

    int GetWaitCount() const;
    bool IsWaitCursorShown() const;

private:
    void ChangeWait(int delta);

    mutable std::mutex m_mutex;
    int m_waitCount = 0;
    bool m_shown = false;
    std::unique_ptr<QBUI::CCursorStack> m_cursor;
};
