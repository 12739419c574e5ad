#pragma once

// Ids of the standard dialog buttons and results: the message boxes' own ids, named here also
// outside the window namespace for the dialogs that compare results with them.

#include "platform/ui/taskdialog/TaskDialogIds.h"
#include "platform/win/WinTypes.h"

using QBUI::kIdOk;
using QBUI::kIdCancel;
// The Help command.
inline constexpr UINT kIdHelp = 57670;
