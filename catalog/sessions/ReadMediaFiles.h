#pragma once
// The media-reading walk: every file below a catalogued item read again from its medium,
// its CRC-32 handed to a callback, and the reading-session record filled at the end: the
// verification the media-reading module runs.

#include "catalog/sessions/CVQISMediaReaderCallbackI.h"
#include "catalog/sessions/CSessionInfo.h"

#include "core/uicontext/CVQUICntxI.h"

// The root and then its subtree, breadth-first. An item that is not reached directly on its
// medium (inside an archive) is passed over; a file gets one callback with its path, the
// result of reading it (S_FALSE when the UI context's breaker stopped it) and its CRC-32,
// and the callback's answer decides whether the walk goes on; folders get none. At the end
// the session record gets the number of files read, the root's id, the root's physical path
// (empty when it has none) and the type 1. S_OK; a directly reachable path that does not
// exist stops the walk with E_FAIL, any other CVQError with its code, and then the session
// record is left as it was.
HRESULT ReadMediaFiles(const CVQUICntxPtr& uiContext, const CVQISPtr& root, CVQISMediaReaderCallbackI& callback,
                       VQReadISMedia::CSessionInfo& info);
