#pragma once
// The viewport a window class embeds: the window calls OnWndMsg and OnCmdMsg first from its
// own message processing and goes on only when they answer zero (the main frame and the
// application views do so). Update does nothing; an embedding class overrides it.

#include "uifw/mvc/CViewportImpl.h"
#include "uifw/routing/CMsgHandlerI.h"

namespace RKMVC {

class CMFCViewport : public CObserverI, public CMsgHandlerI, public CViewportImpl {
public:
    CMFCViewport() : CViewportImpl(static_cast<CObserverI&>(*this)) {}

    void Update(CSubjectI* subject, int hint, CMessageI* message) override;

    // The controller's answer; FALSE (no) without a controller.
    BOOL OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, SCmdHandlerInfo* info) override;
    bool Query(DWORD what) override;
};

} // namespace RKMVC
