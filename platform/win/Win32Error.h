#pragma once
// errno to Win32 error codes (one table for the whole program), the thread's
// last Win32 error, and the small system message table.

#include "platform/win/WinTypes.h"

#include <string>

namespace qbwin {

// Maps a POSIX errno value onto the Win32 error code the program compares.
DWORD Win32FromErrno(int err);

// HRESULT_FROM_WIN32 of the mapped errno.
HRESULT HResultFromErrno(int err);

// The calling thread's last Win32 error (the stand-in for GetLastError/SetLastError).
DWORD GetLastError();
void SetLastError(DWORD code);
// Sets the last error from errno and returns it.
DWORD SetLastErrorFromErrno(int err);

// The system's text for a Win32 code or an HRESULT whose facility is Win32, with the
// trailing line break that the system table keeps; empty when the code is unknown.
std::wstring SystemMessageText(DWORD code);

} // namespace qbwin
