#pragma once
// Errors of the catalogue that carry one of its own messages.

#include "core/errors/VQError.h"

#include <string>

// The code with the message of that string id (the internal-error text when the string
// table lacks it).
CVQError MakeCatalogError(HRESULT code, UINT stringId);
// The catalogue in memory is no longer valid.
CVQError MakeNoLongerValidError(HRESULT code);
// A save that cannot reach the file at the path: why's code, and what it means for the
// catalogue file (its folder gone, the file gone, no room, or the file cannot be written)
// followed by why's text (the system's).
CVQError MakeFileNotWritableError(const std::wstring& path, const CVQError& why);
// The database engine undid the file's transaction after the error why: every change since
// the last save is gone. why's code; the words say so, followed by why's text.
CVQError MakeChangesLostError(const std::wstring& path, const CVQError& why);
// A data source's write that failed with e: the error stored for the caller that reports it
// and logged under the operation's name; false, the write's answer.
bool AnswerFailedWrite(const wchar_t* operation, const CVQError& e);
