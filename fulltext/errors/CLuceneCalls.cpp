/*
 * Turns exceptions of the index library into HRESULTs with a log line where the code alone would
 * say too little, and converts the library's strings.
 */
#include "fulltext/errors/internal/CLuceneCalls.h"

#include "core/log/CRKLog.h"
#include "fulltext/errors/IdxCodes.h"
#include "platform/win/StrConv.h"

namespace RKIdx {

HRESULT MapCLuceneError(CLuceneError& error, const wchar_t* operation)
{
    const int number = error.number();
    const HRESULT hr = MapIndexErrorNumber(number);
    // Number 10 becomes 0x808C0072 and returns unlogged; 14 ends as E_FAIL and -1 as
    // IDX_E_UNKNOWN, which hide the cause, so number and text are logged.
    if (hr == E_FAIL || hr == IDX_E_UNKNOWN) {
        const TCHAR* text = error.twhat();
        CRKLog::Instance().LogFormat(RKLOG_LEVEL_ERROR, L"Index library error %d in %s: %s", number, operation,
                                     text ? text : L"");
    }
    return hr;
}

HRESULT MapStdError(const std::exception& error, const wchar_t* operation)
{
    CRKLog::Instance().LogEntry(RKLOG_LEVEL_ERROR, L"Index library failure in " + std::wstring(operation) + L": " +
                                                       qbwin::Utf8ToWide(error.what()));
    return E_FAIL;
}

std::wstring TakeCLString(TCHAR* text)
{
    // Copied before the buffer is freed; null gives an empty string.
    std::wstring result = text ? text : L"";
    _CLDELETE_LCARRAY(text);
    return result;
}

} // namespace RKIdx
