#include "services/commands/breakers/CVQWndBreaker.h"

CVQWndBreaker::CVQWndBreaker(DWORD contextId) : CVQEvtHandler(JoinLater), m_contextId(contextId)
{
    // Joins only now: another thread may fire the event while this object is being made.
    JoinEvent();
}

CVQWndBreaker::~CVQWndBreaker()
{
    LeaveEvent();
}

bool CVQWndBreaker::OnEvent(const CWndCntxOpBrokenEvt& event, CVQCmdCallbackI*)
{
    if (event.contextId == m_contextId)
        m_broken.store(true, std::memory_order_release);
    return true; // every breaker of the id hears it
}
