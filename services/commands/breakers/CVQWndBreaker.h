#pragma once
// A breaker that becomes broken when CWndCntxOpBrokenEvt fires with its context id, and
// stays broken. It listens from its construction to its destruction; the event may fire
// on any thread (a dialog's Cancel on the GUI thread, a prompt's answer on the worker)
// while the operation polls IsBroken on its own.

#include "services/commands/breakers/CWndCntxOpBrokenEvt.h"

#include "core/uicontext/CVQBreakerI.h"

#include <atomic>

class CVQWndBreaker : public CVQBreakerI, public CVQEvent<CWndCntxOpBrokenEvt>::CVQEvtHandler {
public:
    explicit CVQWndBreaker(DWORD contextId);
    ~CVQWndBreaker() override;

    bool IsBroken() override { return m_broken.load(std::memory_order_acquire); }
    DWORD GetContextId() const { return m_contextId; }

    bool OnEvent(const CWndCntxOpBrokenEvt& event, CVQCmdCallbackI* callback) override;

private:
    const DWORD m_contextId;
    std::atomic<bool> m_broken{false};
};
