/*
 * Gates what reaches the message map: window messages by their number, commands by the plugged
 * state.
 */
#include "uifw/mvc/CController.h"

#include "uifw/mvc/ControllerMessageFilter.h"

namespace RKMVC {

BOOL CController::OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result)
{
    if (!ControllerMessageFilter(message))
        return FALSE;
    return CRKMFCWndPlugIn::OnWndMsg(message, wparam, lparam, result);
}

BOOL CController::OnCmdMsg(UINT id, int code, void* extra, SCmdHandlerInfo* info)
{
    // OnWndMsg needs no such test here, since the base class makes it before dispatching.
    if (!IsPlugged())
        return FALSE;
    return CMsgTarget::OnCmdMsg(id, code, extra, info);
}

bool CController::Query(DWORD)
{
    return true;
}

} // namespace RKMVC
