#include "core/net/CInternetSession.h"

#include "core/errors/VQError.h"
#include "core/net/CHttpConnection.h"
#include "platform/win/StrConv.h"

#include <curl/curl.h>

#include <mutex>

namespace VQNet {

namespace {

// libcurl's global set-up is not thread-safe: done once, and left until the process ends.
CURLcode GlobalInit()
{
    static std::once_flag once;
    static CURLcode result = CURLE_OK;
    std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
    return result;
}

// A host name, an IPv4 address or a bracketed IPv6 address; nothing that could change
// what URL is built from it.
bool IsValidHost(const std::string& host)
{
    if (host.empty() || host.size() > 253)
        return false;
    if (host.front() == '[')
        return host.back() == ']' && host.find_first_not_of("0123456789abcdefABCDEF:.[]") == std::string::npos;
    for (char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '.' || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

CInternetSession::CInternetSession(DWORD accessType, const std::wstring& proxyName, const std::wstring& proxyBypass,
                                   DWORD /*flags*/)
    : m_userAgent("Quillbrook"), m_accessType(accessType), m_proxy(qbwin::WideToUtf8(proxyName)),
      m_proxyBypass(qbwin::WideToUtf8(proxyBypass))
{
    if (GlobalInit() != CURLE_OK) {
        CVQError err(E_FAIL, L"The HTTP client could not be initialised.");
        CVQErrorGlobal::Store(err);
        throw err;
    }
}

CInternetSession::~CInternetSession() = default;

HRESULT CInternetSession::Connect(const std::wstring& server, WORD port, std::shared_ptr<CHttpConnection>& connection,
                                  bool secure)
{
    const std::string host = qbwin::WideToUtf8(server);
    if (!IsValidHost(host))
        return E_INVALIDARG;
    if (!port)
        port = secure ? 443 : 80;
    connection = std::make_shared<CHttpConnection>(*this, host, port, secure);
    return S_OK;
}

} // namespace VQNet
