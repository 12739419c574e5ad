#pragma once
// The crash reporter's log functions, over CLogWriter. A log is named by a handle
// (0 is no log: every call with it does nothing). Files added with BT_AddLogFile are
// the ones a crash report takes along.
//
// Formats follow the Windows wide printf rules the program was written for: %s and %c
// take wide arguments, %S / %hs / %hc narrow ones, %I64d a 64-bit number.

#include "platform/win/CLogWriter.h"
#include "platform/win/WinTypes.h"

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

using BT_LOGHANDLE = std::uint32_t;

// Format 3 (the only one the program uses) is UTF-8 text; others are treated alike.
// Answers 0 when the file cannot be opened.
BT_LOGHANDLE BT_OpenLogFile(const wchar_t* path, int format);
void BT_CloseLogFile(BT_LOGHANDLE handle);
void BT_SetLogLevel(BT_LOGHANDLE handle, DWORD level);
void BT_SetLogSizeInEntries(BT_LOGHANDLE handle, DWORD entries);
void BT_SetLogFlags(BT_LOGHANDLE handle, DWORD flags);
void BT_AddLogFile(const wchar_t* path);
void BT_AppLogEntry(BT_LOGHANDLE handle, DWORD level, const wchar_t* text);
void BT_AppLogEntryV(BT_LOGHANDLE handle, DWORD level, const wchar_t* format, va_list args);

namespace qbwin {

// The files attached to crash reports, in the order added (no duplicates).
std::vector<std::wstring> GetCrashReportLogFiles();

// Formats with the Windows wide printf rules above; empty when the format fails.
std::wstring VFormatWindowsWide(const wchar_t* format, va_list args);
// The same format turned into the C library's wide printf form.
std::wstring TranslateWindowsWideFormat(const wchar_t* format);

} // namespace qbwin
