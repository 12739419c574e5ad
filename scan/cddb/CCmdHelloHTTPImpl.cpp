/*
 * Runs the two hello commands, "stat" then "ver", through one access object, each filling its own
 * part of info. Both write the same status, so after a full run it describes the "ver" reply and
 * no longer the "stat" one.
 */
#include "scan/cddb/CCmdHelloHTTPImpl.h"

#include "scan/cddb/CDDBCommands.h"
#include "scan/cddb/CDDBReplies.h"

namespace VQCDDB {

namespace {

bool IsUsable(const SReplyStatus& status) { return status.valid && status.accepted && status.successful; }

} // namespace

HRESULT CCmdHelloHTTPImpl::Execute(SServerInfo& info, SReplyStatus& status)
{
    HRESULT hr = SendStat(info, status);
    if (FAILED(hr))
        return hr;
    hr = SendVer(info, status);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CCmdHelloHTTPImpl::SendStat(SServerInfo& info, SReplyStatus& status)
{
    std::wstring text;
    const HRESULT hr = m_access->Execute(kCmdStat, text, status);
    // An unusable reply returns the access call's success code with info unchanged, so "ver" is
    // still sent and the missing level is left for the caller to judge.
    if (FAILED(hr) || !IsUsable(status))
        return hr;
    SServerStat stat;
    if (!ParseStat(text, stat)) {
        status.valid = false;
        return E_FAIL;
    }
    info.protocolLevel = stat.maxProto;
    return S_OK;
}

HRESULT CCmdHelloHTTPImpl::SendVer(SServerInfo& info, SReplyStatus& status)
{
    std::wstring text;
    const HRESULT hr = m_access->Execute(kCmdVersion, text, status);
    if (FAILED(hr) || !IsUsable(status))
        return hr;
    if (!ParseVersionLine(text, status, info)) {
        status.valid = false;
        return E_FAIL;
    }
    return S_OK;
}

} // namespace VQCDDB
