#pragma once
// The state of a command as menus and command bars show it.

#include "uifw/routing/CMsgHandlerI.h"

struct SCmdState {
    bool enabled = false;
    bool checked = false;
};

// Asks target's update handler for the command. When none decides the enabled state, the
// command is enabled exactly when target has a handler for it: a handler without an update
// handler is enabled, a command without a handler is disabled.
SCmdState QueryCommandState(RKMVC::CMsgHandlerI& target, UINT id);
