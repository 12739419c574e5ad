/*
 * Finds the handler in the object's message map and runs it under a guard. The Dispatch functions
 * do the work and report a failed handler through threw; the On functions call them and drop that
 * flag. WM_COMMAND is passed to the command path, other messages are looked up by number. A
 * handler that failed still counts as having handled the message.
 */
#include "uifw/routing/CMsgTarget.h"

#include "uifw/routing/VQHandlerGuard.h"

BOOL CMsgTarget::OnWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result)
{
    bool threw = false;
    return DispatchWndMsg(message, wparam, lparam, result, threw);
}

BOOL CMsgTarget::OnCmdMsg(UINT id, int code, void* extra, SCmdHandlerInfo* info)
{
    bool threw = false;
    return DispatchCmdMsg(id, code, extra, info, threw);
}

BOOL CMsgTarget::DispatchWndMsg(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result, bool& threw)
{
    threw = false;
    if (message == WM_COMMAND) {
        // With a control in lparam, a wparam of 0x03000065 splits into id 0x65 and code 0x300.
        const UINT id = LoWord(wparam);
        // Menus and accelerators send no control; their code (0 or 1) is the plain command.
        const int code = lparam == 0 ? CN_COMMAND : static_cast<int>(HiWord(wparam));
        return DispatchCmdMsg(id, code, nullptr, nullptr, threw);
    }
    const CMsgMap::SEntry* entry = m_msgMap.FindMessage(message);
    if (!entry)
        return FALSE;
    LRESULT answer = 0;
    threw = !RunHandlerGuarded(L"CMsgTarget::OnWndMsg", [&] { answer = entry->message(wparam, lparam); });
    // After a failure the caller's *result keeps its earlier value.
    if (result && !threw)
        *result = answer;
    return TRUE;
}

BOOL CMsgTarget::DispatchCmdMsg(UINT id, int code, void* extra, SCmdHandlerInfo* info, bool& threw)
{
    threw = false;
    const CMsgMap::SEntry* entry = m_msgMap.FindCommand(id, code);
    if (!entry)
        return FALSE;
    // Tested before extra, so the existence of an update handler can be asked without a CCmdUI.
    if (info) {
        info->target = this;
        return TRUE;
    }
    if (entry->kind == CMsgMap::SEntry::Kind::Update) {
        if (!extra)
            return FALSE;
        CCmdUI& cmdUI = *static_cast<CCmdUI*>(extra);
        threw = !RunHandlerGuarded(L"CMsgTarget::OnCmdMsg", [&] { entry->update(cmdUI); });
        return TRUE;
    }
    // A command is what the user asked for: its failure is shown.
    threw = !RunUserActionGuarded(L"CMsgTarget::OnCmdMsg", [&] { entry->command(id); });
    return TRUE;
}
