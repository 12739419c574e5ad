#pragma once
// The application log and operation tracing. One process-wide log ("quillbrook.log",
// CRKLog::Instance) plus plain CRKLog objects for other logs (the scan log); all write
// through the crash reporter's log functions, so every log travels with crash reports.
// Levels: 1 error, 2 warning, 4 information, 8 debug; an entry is kept when its level is
// not above the log's level (4 unless raised). Writing never fails and never throws.

#include "core/errors/VQError.h"
#include "platform/win/CrashLog.h"

#include <atomic>
#include <string>

enum : DWORD {
    RKLOG_LEVEL_ERROR = 1,
    RKLOG_LEVEL_WARNING = 2,
    RKLOG_LEVEL_INFO = 4,
    RKLOG_LEVEL_DEBUG = 8,
};

class CRKLog {
public:
    CRKLog() = default;
    ~CRKLog();
    CRKLog(const CRKLog&) = delete;
    CRKLog& operator=(const CRKLog&) = delete;

    // The application log, created on first use with no file open.
    static CRKLog& Instance();

    // Closes any open file, then opens folder/fileName at level 4, 100000 entries,
    // level and time stamp on every entry, and attaches it to crash reports.
    void Open(const std::wstring& fileName, const std::wstring& folder);
    void Close();
    BT_LOGHANDLE GetHandle() const { return m_handle.load(); }

    void LogEntry(DWORD level, const std::wstring& text);
    // printf-style with the Windows wide rules (%s takes a wide string).
    void LogFormat(DWORD level, const wchar_t* format, ...);
    void LogPair(DWORD level, const std::wstring& label, const std::wstring& value);
    // Level 1: "GPF or unknown exception. Function: <name>. "
    void LogGPF(const wchar_t* operation);
    // Level 4: "Exiting function. Result code: <S_OK|S_FALSE|E_FAIL|...|0x%08x>"
    void LogExitResult(const wchar_t* operation, HRESULT hr);
    // Level 1: "CVQError object logged. Function: <name>.  Code: 0x%08x.  Description: <text>"
    void LogVQError(const wchar_t* operation, const CVQError& error);

private:
    std::atomic<BT_LOGHANDLE> m_handle{0};
};

// Opens the application log (CRKLog::Instance) at folder/fileName.
void OpenApplicationLog(const std::wstring& fileName, const std::wstring& folder);

// The symbolic name of the HRESULTs the log knows, else "%#010x" of the code.
std::wstring GetHResultLogText(HRESULT hr);
