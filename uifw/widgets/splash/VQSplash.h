#pragma once
// The splash window shown while the program starts (see CSplashWnd). It lives on the GUI
// thread: start-up processes pending events between its steps, so the splash paints while
// the main window is being built. One splash at a time; GUI thread only.

#include "platform/win/WinTypes.h"

class QWidget;

// Shows the splash with the bitmap of the common resource module (bitmapId). False only
// when there is no GUI thread to show it on; a missing bitmap shows nothing, but the
// splash still counts as started, so HideSplash answers true. A second call while one is
// held keeps the first.
bool ShowSplash(UINT bitmapId = 111);

// False, doing nothing, when no splash was started. Otherwise activates `activate` (or the
// thread's main window when null), closes the splash window when there is one and forgets
// the splash; true.
bool HideSplash(QWidget* activate = nullptr);

// Whether a splash window is on the screen (tests, start-up).
bool IsSplashShown();
