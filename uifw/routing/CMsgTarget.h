#pragma once
// An object with a message map: runs the handler a message or command maps to. A handler
// that throws never takes its exception out of the dispatch (no window system carries one
// through its event loop): the exception is logged and the message counts as handled.

#include "uifw/routing/CMsgHandlerI.h"
#include "uifw/routing/CMsgMap.h"

class CMsgTarget {
public:
    virtual ~CMsgTarget() = default;

    // WM_COMMAND goes to the command path (LOWORD id, HIWORD notification code; a command
    // without a control is CN_COMMAND); other messages to their message handler.
    virtual BOOL OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, SCmdHandlerInfo* info);

    CMsgMap& GetMsgMap() { return m_msgMap; }

protected:
    // The dispatch itself; threw tells that a handler's exception was caught.
    BOOL DispatchWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result, bool& threw);
    BOOL DispatchCmdMsg(UINT id, int code, void* extra, SCmdHandlerInfo* info, bool& threw);

private:
    CMsgMap m_msgMap;
};
