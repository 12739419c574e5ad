#pragma once

// Ids of the standard dialog buttons and results.

#include "platform/win/WinTypes.h"

inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
// The Help command.
inline constexpr UINT kIdHelp = 57670;
