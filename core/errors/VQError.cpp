/*
 * Builds CVQError objects from HRESULTs, Win32 codes and system texts, and throws them for callers
 * that cannot go on. Two values are kept per thread: the error stored last, and an optional error
 * text that is used up by one read. ThrowIfFailed takes its description from the first,
 * ThrowIfFailedWithSysText from the second, and both fall back to the system's message for the
 * code.
 */
#include "core/errors/VQError.h"

#include "platform/win/StrConv.h"
#include "platform/win/Win32Error.h"

#include <optional>

// m_what is converted from the member, not from the moved-from parameter; this relies on
// m_description being declared before m_what.
CVQError::CVQError(HRESULT code, std::wstring description)
    : m_code(code), m_description(std::move(description)), m_what(qbwin::WideToWellFormedUtf8(m_description))
{
}

// Example: severity 1, facility 128 and code 5 give 0x80800005.
CVQError::CVQError(WORD code, std::wstring description, WORD facility, unsigned severity)
    : CVQError(MakeHResult(severity & 1u, facility, code), std::move(description))
{
}

void CVQError::SetDescription(std::wstring d)
{
    // Converted before either member changes, so if the conversion throws, the description and
    // what() still agree.
    std::string what = qbwin::WideToWellFormedUtf8(d);
    m_description = std::move(d);
    m_what = std::move(what);
}

CVQError& CVQError::FromLastError(CVQError& err)
{
    return FromWin32Code(err, static_cast<long>(qbwin::GetLastError()));
}

CVQError& CVQError::FromWin32Code(CVQError& err, long win32Code)
{
    err.m_code = HRESULT_FROM_WIN32(win32Code);
    err.SetDescription(FormatSystemMessage(static_cast<DWORD>(win32Code)));
    return err;
}

namespace {
thread_local std::optional<std::wstring> t_errorInfo;
}

void SetThreadErrorInfo(const std::wstring& description) { t_errorInfo = description; }
void ClearThreadErrorInfo() { t_errorInfo.reset(); }

CVQError& CVQError::FromCOMErrorInfo(CVQError& err, HRESULT hr)
{
    err.m_code = hr;
    if (t_errorInfo) {
        err.SetDescription(*t_errorInfo);
        t_errorInfo.reset();
    } else {
        std::wstring text = FormatSystemMessage(static_cast<DWORD>(hr));
        // Only the system's text is limited to 511 characters; a text set by SetThreadErrorInfo is
        // taken whole.
        if (text.size() > 511)
            text.resize(511);
        err.SetDescription(std::move(text));
    }
    return err;
}

std::wstring FormatSystemMessage(DWORD code)
{
    return qbwin::SystemMessageText(code);
}

namespace {

// Errors may be stored while the thread's objects are being destroyed (events fired at exit):
// the flag, trivially destructible, outlives the object and tells that it is gone.
thread_local bool t_lastErrorGone = false;

struct SLastError {
    CVQError error;
    ~SLastError() { t_lastErrorGone = true; }
};

thread_local SLastError t_lastError;

} // namespace

HRESULT CVQErrorGlobal::Store(const CVQError& err)
{
    // Once the thread's object is destroyed the error is dropped, but the caller still gets its
    // code back.
    if (!t_lastErrorGone)
        t_lastError.error = CVQError(err.GetCode(), err.GetDescription());
    return err.GetCode();
}

CVQError CVQErrorGlobal::Snapshot()
{
    if (t_lastErrorGone)
        return CVQError();
    return t_lastError.error;
}

void ThrowIfFailed(HRESULT hr)
{
    if (!FAILED(hr))
        return;
    CVQError last = CVQErrorGlobal::Snapshot();
    // The stored text is used only if it was stored with this same code; otherwise an earlier,
    // unrelated failure would lend its description to this one.
    if (last.GetCode() == hr && !last.GetDescription().empty())
        throw CVQError(hr, last.GetDescription());
    throw CVQError(hr, FormatSystemMessage(static_cast<DWORD>(hr)));
}

void ThrowIfFailedWithSysText(HRESULT hr)
{
    if (FAILED(hr)) {
        CVQError err;
        CVQError::FromCOMErrorInfo(err, hr);
        // Stored before the throw, so a later ThrowIfFailed with the same code on this thread
        // finds the same text.
        CVQErrorGlobal::Store(err);
        throw err;
    }
}

void VQVerify(bool condition)
{
    if (!condition)
        throw CVQError(E_FAIL, kInternalErrorText);
}

void ThrowLastErrorIfFalse(BOOL result)
{
    if (!result) {
        CVQError err;
        throw CVQError::FromLastError(err);
    }
}

void VerifyResourceLoaded(bool loaded)
{
    if (!loaded)
        throw CVQRCError();
}
