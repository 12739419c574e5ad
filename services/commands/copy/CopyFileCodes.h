#pragma once
// The vocabulary the copy of catalogued files speaks between its commands, its error sink
// and its prompts: the kinds of conflict a file copy raises, the answers it acts on, the
// context ids that break off a medium or a file, and the buttons of the prompts.

#include "platform/win/WinTypes.h"

namespace VQCopy {

// Kinds of SCmdCallbackInfo raised by the file copy.
inline constexpr LONG kKindReadOnly = 3; // the target is read-only
inline constexpr LONG kKindExists = 5;   // the target exists
inline constexpr LONG kKindFailure = 8;  // a system call failed (hr carries the Win32 code)

// Answers of the error sink.
inline constexpr LONG kAnswerOverwrite = 101;
inline constexpr LONG kAnswerRetry = 102;
inline constexpr LONG kAnswerSkip = 103;
inline constexpr LONG kAnswerSkipDisk = 104;
inline constexpr LONG kAnswerCancel = 105;

// Context ids of CWndCntxOpBrokenEvt below the whole copy.
inline constexpr DWORD kContextMedium = 11;
inline constexpr DWORD kContextFile = 12;

// Buttons of the conflict prompt and of the item-access prompt.
inline constexpr int kButtonCancel = 2;
inline constexpr int kButtonRetry = 4;
inline constexpr int kButtonSkip = 9751;
inline constexpr int kButtonSkipDisk = 9752;
inline constexpr int kButtonOverwrite = 9753;

// Button sets of the conflict prompt.
inline constexpr UINT kButtonSetRetrySkip = 0;     // Retry, Skip, Skip Disk, Cancel
inline constexpr UINT kButtonSetOverwriteSkip = 1; // Overwrite, Skip, Skip Disk, Cancel

} // namespace VQCopy
