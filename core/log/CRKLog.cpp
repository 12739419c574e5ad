/*
 * Writes log entries through the BT_ log functions, using one atomic handle for each log object.
 * Open replaces the handle and Close takes it away, while the entry methods load it afresh for
 * each entry. The specialised methods build one line of text and pass it to LogEntry; LogFormat
 * hands its arguments on unformatted. Result codes become names where the table knows them and
 * hexadecimal otherwise.
 */
#include "core/log/CRKLog.h"

#include "core/text/VQPathText.h"
#include "core/errors/VQSingleton.h"
#include "core/text/VQTableLookup.h"

#include <cstdarg>
#include <cwchar>

namespace {

// The closing entry has the same id as S_OK, so only its null name marks the end.
const SNameTableEntry kHResultNames[] = {
    {static_cast<std::int32_t>(0x00000000), L"S_OK"},
    {static_cast<std::int32_t>(0x00000001), L"S_FALSE"},
    {static_cast<std::int32_t>(0x80004005), L"E_FAIL"},
    {static_cast<std::int32_t>(0x8000FFFF), L"E_UNEXPECTED"},
    {static_cast<std::int32_t>(0x80070057), L"E_INVALIDARG"},
    {0, nullptr},
};

// printf's "%#010x": ten characters with "0x" for a non-zero code.
std::wstring Hex010(HRESULT hr)
{
    // The width of ten includes the "0x", so 0x57 becomes "0x00000057", which fits the 16
    // characters with its terminator.
    wchar_t buffer[16];
    std::swprintf(buffer, 16, L"%#010x", static_cast<unsigned>(hr));
    return buffer;
}

} // namespace

std::wstring GetHResultLogText(HRESULT hr)
{
    const wchar_t* name = nullptr;
    if (LookupNameById(hr, kHResultNames, name))
        return name;
    return Hex010(hr);
}

CRKLog::~CRKLog()
{
    Close();
}

CRKLog& CRKLog::Instance()
{
    return CVQSingletonHolder<CRKLog>::Instance();
}

void CRKLog::Open(const std::wstring& fileName, const std::wstring& folder)
{
    std::wstring path = folder;
    EnsureTrailingSeparator(path, GetPathSeparator(0), 0);
    path += fileName;
    // The old log is closed before the new one is opened, so reopening the same file never has two
    // handles from this object.
    Close();
    const BT_LOGHANDLE handle = BT_OpenLogFile(path.c_str(), 3);
    m_handle = handle;
    BT_SetLogLevel(handle, RKLOG_LEVEL_INFO);
    BT_SetLogSizeInEntries(handle, 100000);
    BT_SetLogFlags(handle, qbwin::LOG_FLAG_SHOW_LEVEL | qbwin::LOG_FLAG_SHOW_TIMESTAMP);
    BT_AddLogFile(path.c_str());
}

void CRKLog::Close()
{
    // The exchange hands the handle to one caller only, so a second Close, or the destructor after
    // it, finds 0 and does nothing.
    const BT_LOGHANDLE handle = m_handle.exchange(0);
    if (handle)
        BT_CloseLogFile(handle);
}

void CRKLog::LogEntry(DWORD level, const std::wstring& text)
{
    BT_AppLogEntry(m_handle.load(), level, text.c_str());
}

void CRKLog::LogFormat(DWORD level, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    BT_AppLogEntryV(m_handle.load(), level, format, args);
    va_end(args);
}

void CRKLog::LogPair(DWORD level, const std::wstring& label, const std::wstring& value)
{
    LogEntry(level, label + value);
}

void CRKLog::LogGPF(const wchar_t* operation)
{
    // A null name is logged as empty text, because a wstring must not be built from a null
    // pointer.
    LogEntry(RKLOG_LEVEL_ERROR,
             L"GPF or unknown exception. Function: " + std::wstring(operation ? operation : L"") + L". ");
}

void CRKLog::LogExitResult(const wchar_t* operation, HRESULT hr)
{
    (void)operation; // the entry names the result only, as the format has always been
    LogEntry(RKLOG_LEVEL_INFO, L"Exiting function. Result code: " + GetHResultLogText(hr));
}

void CRKLog::LogVQError(const wchar_t* operation, const CVQError& error)
{
    // The system's message texts end in a line break; a log entry is one line.
    std::wstring_view description = error.GetDescription();
    while (!description.empty() && (description.back() == L'\n' || description.back() == L'\r'))
        description.remove_suffix(1);
    // The code is always written in hexadecimal here, so E_FAIL appears as 0x80004005. A
    // description made only of line breaks is empty by now and gets the placeholder.
    LogEntry(RKLOG_LEVEL_ERROR, L"CVQError object logged. Function: " + std::wstring(operation ? operation : L"") +
                                    L".  Code: " + Hex010(error.GetCode()) + L".  Description: " +
                                    (description.empty() ? std::wstring(L"<no description set>") : std::wstring(description)));
}

void OpenApplicationLog(const std::wstring& fileName, const std::wstring& folder)
{
    CRKLog::Instance().Open(fileName, folder);
}
