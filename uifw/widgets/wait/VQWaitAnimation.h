#pragma once
// The animations of the wait and progress dialogs: GIF resources of the common module,
// played for ever on a label.

#include "platform/win/WinTypes.h"

class QLabel;
class QMovie;

// Starts the animation resource id on label (the movie belongs to the label); null when the
// common module has no such animation or it cannot be decoded.
QMovie* PlayWaitAnimation(QLabel* label, UINT id);
