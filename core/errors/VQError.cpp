#include "core/errors/VQError.h"

#include "core/errors/VQSingleton.h"
#include "platform/win/Win32Error.h"

#include <optional>

CVQError::CVQError(HRESULT code, std::wstring description) : m_code(code), m_description(std::move(description)) {}

CVQError::CVQError(WORD code, std::wstring description, WORD facility, unsigned severity)
    : m_code(MakeHResult(severity & 1u, facility, code)), m_description(std::move(description))
{
}

CVQError& CVQError::FromLastError(CVQError& err)
{
    return FromWin32Code(err, static_cast<long>(qbwin::GetLastError()));
}

CVQError& CVQError::FromWin32Code(CVQError& err, long win32Code)
{
    err.m_code = HRESULT_FROM_WIN32(win32Code);
    err.m_description = FormatSystemMessage(static_cast<DWORD>(win32Code));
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
        err.m_description = *t_errorInfo;
        t_errorInfo.reset();
    } else {
        std::wstring text = FormatSystemMessage(static_cast<DWORD>(hr));
        if (text.size() > 511)
            text.resize(511);
        err.m_description = std::move(text);
    }
    return err;
}

std::wstring FormatSystemMessage(DWORD code)
{
    return qbwin::SystemMessageText(code);
}

CVQErrorGlobal& CVQErrorGlobal::Instance()
{
    return CVQSingletonHolder<CVQErrorGlobal>::Instance();
}

HRESULT CVQErrorGlobal::Store(const CVQError& err)
{
    CVQErrorGlobal& g = Instance();
    std::lock_guard lock(g.m_mutex);
    g.m_code = err.GetCode();
    g.m_description = err.GetDescription();
    return err.GetCode();
}

CVQError CVQErrorGlobal::Snapshot()
{
    CVQErrorGlobal& g = Instance();
    std::lock_guard lock(g.m_mutex);
    return CVQError(g.m_code, g.m_description);
}

void ThrowIfFailed(HRESULT hr)
{
    if (FAILED(hr))
        throw CVQError(hr, CVQErrorGlobal::Snapshot().GetDescription());
}

void ThrowIfFailedWithSysText(HRESULT hr)
{
    if (FAILED(hr)) {
        CVQError err;
        CVQError::FromCOMErrorInfo(err, hr);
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
