/*
 * Turns a target's answer to the update query for a command, or failing that to a handler lookup,
 * into an enabled and a checked state.
 */
#include "uifw/routing/VQCommandState.h"

#include "uifw/routing/CCmdUI.h"

SCmdState QueryCommandState(RKMVC::CMsgHandlerI& target, UINT id)
{
    CCmdUI cmdUI(id);
    target.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &cmdUI, nullptr);
    if (!cmdUI.EnableChanged()) {
        SCmdHandlerInfo info;
        cmdUI.Enable(target.OnCmdMsg(id, CN_COMMAND, &cmdUI, &info) != FALSE);
    }
    return SCmdState{cmdUI.IsEnabled(), cmdUI.IsChecked()};
}
