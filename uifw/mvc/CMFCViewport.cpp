/*
 * Passes messages, commands and queries to the controller held by CViewportImpl and returns its
 * answer unchanged.
 */
#include "uifw/mvc/CMFCViewport.h"

namespace RKMVC {

// Defined empty because CObserverI declares it pure, so the class can be used without overriding
// it.
void CMFCViewport::Update(CSubjectI*, int, CMessageI*) {}

BOOL CMFCViewport::OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result)
{
    const CControllerPtr& controller = Controller();
    return controller ? controller->OnWndMsg(message, wparam, lparam, result) : FALSE;
}

BOOL CMFCViewport::OnCmdMsg(UINT id, int code, void* extra, SCmdHandlerInfo* info)
{
    const CControllerPtr& controller = Controller();
    return controller ? controller->OnCmdMsg(id, code, extra, info) : FALSE;
}

bool CMFCViewport::Query(DWORD what)
{
    const CControllerPtr& controller = Controller();
    return controller ? controller->Query(what) : false;
}

} // namespace RKMVC
