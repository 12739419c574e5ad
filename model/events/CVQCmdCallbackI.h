#pragma once
// The back-channel through which a command or an event handler may ask its caller
// something while it runs.

#include "platform/win/WinTypes.h"

struct SCmdNotification {
    UINT code = 0;
};

class CVQCmdCallbackI {
public:
    virtual ~CVQCmdCallbackI() = default;
    // A beat with nothing to ask; the program's callbacks all leave it empty.
    virtual void Idle() = 0;
    virtual LONG Notify(const SCmdNotification& notification) = 0;
};
