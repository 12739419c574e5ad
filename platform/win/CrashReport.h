#pragma once
// The crash reporter's report functions: a handler for the fatal signals (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT) that writes a short report into the report folder
// ("crash-<pid>.txt": program, support address and site, signal, a backtrace, and the log
// files that travel with reports, BT_AddLogFile), then lets the signal take its former course
// (a sanitizer's handler, or the default: the process ends).
//
// The setters run at start-up, before a crash can happen; the report text is prepared there,
// so that the handler itself only writes prepared bytes and the backtrace.

#include "platform/win/WinTypes.h"

#include <string>

// Installs the handler once per process.
void BT_InstallSehFilter();
void BT_SetAppName(const wchar_t* name);
void BT_SetSupportEMail(const wchar_t* address);
void BT_SetSupportURL(const wchar_t* url);
// The folder reports are written to; none (no report) until it is set.
void BT_SetReportFilePath(const wchar_t* folder);

namespace qbwin {
// The file the next report goes to; empty without a report folder.
std::wstring GetCrashReportFile();
} // namespace qbwin
