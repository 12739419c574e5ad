#pragma once
// The scan log: "scanner.log" in the per-user data folder (the temporary folder when that
// cannot be had), one for the process. The progress window opens it for the first scan or
// update, whether that one logs or not, and keeps it open; the scanner writes to it only
// while a run has logging on ("LogScanning"). Any thread.

#include <string>

class CRKLog;

namespace QBUI {

// The scan log, opened on the first call.
CRKLog& OpenScanLog();
// Where the scan log is written: the open log's file, or where the first opening would put it
// now (without opening it).
std::wstring GetScanLogPath();

} // namespace QBUI
