#include "uifw/widgets/uicontext/CVQUICntxWndImpl.h"

#include "platform/ui/cursor/CCursorStack.h"
#include "platform/ui/executor/GuiThread.h"

CVQUICntxWndImpl::CVQUICntxWndImpl() : m_cursor(std::make_unique<QBUI::CCursorStack>()) {}

CVQUICntxWndImpl::~CVQUICntxWndImpl()
{
    if (!QBUI::IsGuiThread()) {
        // The cursor belongs to the GUI thread; without one there is nothing to put back.
        if (!QBUI::RunOnGuiThread([this] { m_cursor.reset(); }))
            m_cursor->Abandon();
    }
}

// The count and the cursor change together on the GUI thread; the calling thread waits
// without holding the lock, so the GUI thread may wait on the same context meanwhile.
void CVQUICntxWndImpl::ChangeWait(int delta)
{
    auto change = [this, delta](bool withCursor) {
        std::lock_guard lock(m_mutex);
        if (delta < 0 && m_waitCount == 0)
            return;
        const bool show = m_waitCount + delta > 0;
        m_waitCount += delta;
        if (withCursor && show != m_shown) {
            if (show)
                m_cursor->Push(Qt::WaitCursor);
            else
                m_cursor->Pop();
            m_shown = show;
        }
    };
    if (!QBUI::RunOnGuiThread([&change] { change(true); }))
        change(false);
}

void CVQUICntxWndImpl::BeginWait()
{
    ChangeWait(+1);
}

void CVQUICntxWndImpl::EndWait()
{
    ChangeWait(-1);
}

int CVQUICntxWndImpl::GetWaitCount() const
{
    std::lock_guard lock(m_mutex);
    return m_waitCount;
}

bool CVQUICntxWndImpl::IsWaitCursorShown() const
{
    std::lock_guard lock(m_mutex);
    return m_shown;
}
