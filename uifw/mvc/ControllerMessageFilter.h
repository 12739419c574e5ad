#pragma once
// The window messages a controller is offered at all: mouse, keys (not system keys),
// private messages, commands, cursor, timers, context menus and control colours. Anything
// else (notifications, sizing, painting, registered messages) stays with the host window.

#include "platform/win/WinTypes.h"

bool ControllerMessageFilter(UINT message);
