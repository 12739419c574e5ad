/*
 * Builds HTTP requests from settings copied out of a session. OpenRequest checks the verb and
 * path, completes a copy of those settings with method and URL, and hands back a request object
 * that has not been sent.
 */
#include "core/net/CHttpConnection.h"

#include "core/net/CHttpFileImpl.h"
#include "platform/win/StrConv.h"

namespace VQNet {

namespace {
// Indexed by the HTTP_VERB_ constants, so the order must match theirs.
const char* const kVerbs[] = {"POST", "GET", "HEAD", "PUT", "LINK", "DELETE", "UNLINK"};
}

CHttpConnection::CHttpConnection(const CInternetSession& session, std::string host, WORD port, bool secure)
    : m_host(std::move(host)), m_port(port), m_secure(secure)
{
    m_base.userAgent = session.UserAgent();
    m_base.accessType = session.AccessType();
    m_base.proxy = session.Proxy();
    m_base.proxyBypass = session.ProxyBypass();
    m_base.limits = session.GetLimits();
}

HRESULT CHttpConnection::OpenRequest(int verb, const std::wstring& objectPath, std::shared_ptr<CHttpFileI>& request)
{
    if (verb < 0 || verb >= static_cast<int>(std::size(kVerbs)))
        return E_INVALIDARG;
    std::string path = qbwin::WideToUtf8(objectPath);
    // Unsigned bytes keep UTF-8 bytes above 0x7F from comparing as negative and being refused.
    for (unsigned char c : path)
        if (c <= 0x20 || c == 0x7F)
            return E_INVALIDARG; // would split or change the request line
    if (path.empty() || path.front() != '/')
        path.insert(path.begin(), '/');
    SHttpRequestSpec spec = m_base;
    spec.method = kVerbs[verb];
    // A bare IPv6 host needs brackets to keep its colons apart from the port: "::1" with port 8080
    // gives "[::1]:8080".
    const bool ipv6 = m_host.find(':') != std::string::npos && m_host.front() != '[';
    spec.url = (m_secure ? "https://" : "http://") + (ipv6 ? "[" + m_host + "]" : m_host) + ":" + std::to_string(m_port) + path;
    request = std::make_shared<CHttpFileImpl>(std::move(spec));
    return S_OK;
}

} // namespace VQNet
