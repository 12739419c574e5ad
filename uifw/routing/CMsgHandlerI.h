#pragma once
// What a window offers its messages and commands to before it handles them itself.

#include "uifw/routing/VQUITypes.h"

class CMsgTarget;

// Filled instead of running the handler when the command path is only asked whether a
// handler exists.
struct SCmdHandlerInfo {
    CMsgTarget* target = nullptr;
};

namespace RKMVC {

class CMsgHandlerI {
public:
    virtual ~CMsgHandlerI() = default;
    // TRUE when the message was handled; *result receives the handler's answer.
    virtual BOOL OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) = 0;
    // code: CN_COMMAND, a control's notification code or CN_UPDATE_COMMAND_UI (extra is then
    // the CCmdUI). With info set, nothing runs: the answer says whether a handler exists.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, SCmdHandlerInfo* info) = 0;
    virtual bool Query(DWORD what) = 0;
};

} // namespace RKMVC
