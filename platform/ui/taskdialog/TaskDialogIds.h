#pragma once

// The ids the program's message boxes answer with and the icon and type values it asks
// for them with, as its callers compare them.

#include "platform/win/WinTypes.h"

namespace QBUI {

// Buttons: the standard ones and the program's own file-error buttons.
enum : int {
    kIdOk = 1,
    kIdCancel = 2,
    kIdAbort = 3,
    kIdRetry = 4,
    kIdIgnore = 5,
    kIdYes = 6,
    kIdNo = 7,
    kIdSkip = 9751,
    kIdSkipDisk = 9752,
    kIdOverwrite = 9753,
};

// Standard icons by id.
enum : UINT {
    kIconHand = 32513,        // error
    kIconQuestion = 32514,
    kIconExclamation = 32515, // warning
    kIconAsterisk = 32516,    // information
};

// Message-box types: the buttons (low four bits) and the icon (next four).
enum : UINT {
    kMbOk = 0x00,
    kMbOkCancel = 0x01,
    kMbAbortRetryIgnore = 0x02,
    kMbYesNoCancel = 0x03,
    kMbYesNo = 0x04,
    kMbRetryCancel = 0x05,
    kMbIconError = 0x10,
    kMbIconQuestion = 0x20,
    kMbIconWarning = 0x30,
    kMbIconInformation = 0x40,
    kMbDefButton2 = 0x100,
    kMbDefButton3 = 0x200,
};

} // namespace QBUI
