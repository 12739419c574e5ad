#pragma once
// The verification walk of a medium belongs to the engine commands, above this library:
// they install it at start-up and the media-reading module calls it through here.
//
// The walk: the root item and every item below it, breadth-first; for each item whose
// physical file exists, the CRC-32 of the whole file (stopping when the UI context's
// breaker is set) handed to OnItemRead with {path, HRESULT, CRC, no object}; it stops when
// OnItemRead answers false or no item is left; at the end it sets in the session info the
// number of files read, the root item id, the root's physical path and the type 1. A
// CVQError is returned as its code.

#include "catalog/sessions/CVQISMediaReaderCallbackI.h"
#include "core/uicontext/CVQUICntxI.h"
#include "model/item/CVQCatModuleISI.h"

#include <functional>

using ReadISMediaFilesFunction =
    std::function<HRESULT(const CVQCatModuleISPtr& items, const CVQUICntxPtr& uiContext, const CVQISPtr& root,
                          CVQISMediaReaderCallbackI& callback, VQReadISMedia::CSessionInfo& info)>;

// Installs the walk (an empty function removes it).
void SetReadISMediaFiles(ReadISMediaFilesFunction walk);
// E_NOTIMPL while none is installed.
HRESULT ReadISMediaFiles(const CVQCatModuleISPtr& items, const CVQUICntxPtr& uiContext, const CVQISPtr& root,
                         CVQISMediaReaderCallbackI& callback, VQReadISMedia::CSessionInfo& info);
