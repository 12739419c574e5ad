#pragma once
// A controller: the behaviour of a window kept outside it. Plugged into its host, it sees
// the host's messages that pass the controller filter, and its commands, before the host.

#include "uifw/mvc/CRKMFCWndPlugIn.h"
#include "uifw/routing/CMsgHandlerI.h"

#include <memory>

namespace RKMVC {

class CController : public CRKMFCWndPlugIn, public CMsgHandlerI {
public:
    // Messages outside ControllerMessageFilter are declined without dispatch.
    BOOL OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) override;
    // FALSE when unplugged; else the own message map (commands and state queries).
    BOOL OnCmdMsg(UINT id, int code, void* extra, SCmdHandlerInfo* info) override;
    bool Query(DWORD what) override;
    // A new controller of the same kind, unplugged, for another window; may be empty.
    virtual std::shared_ptr<CController> Clone() = 0;
};

using CControllerPtr = std::shared_ptr<CController>;

} // namespace RKMVC
