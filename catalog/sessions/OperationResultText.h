#pragma once
// The text of a session entry's result in the scan log.

#include "platform/win/WinTypes.h"

#include <string>

namespace VQReadISMedia {

// The language string of the result's kind: a read failure (E_FAIL, 0x80041703), a
// missing handler (0x80040154), a checksum mismatch (0x808D0065), what an update changed
// (the kResultUpdate* codes of CSession.h), anything else. Throws
// when the string cannot be loaded.
void GetOperationResultText(std::wstring& text, HRESULT result);

} // namespace VQReadISMedia
