#pragma once
// The event that breaks off a running operation, or a part of it, by context id. Breakers
// made for an id (CVQWndBreaker) become broken when it fires with that id. Context 0 is the
// whole operation of a progress dialog (its Cancel); the item-file copy uses 11 for the
// medium and 12 for the file being copied.

#include "model/events/CVQEvent.h"
#include "platform/win/WinTypes.h"

struct CWndCntxOpBrokenEvt {
    DWORD contextId = 0;
};

// Fires the event for that context on the calling thread.
inline void FireCntxOpBroken(DWORD contextId)
{
    CVQEvent<CWndCntxOpBrokenEvt>::Fire(CWndCntxOpBrokenEvt{contextId});
}
