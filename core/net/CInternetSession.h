#pragma once
// The HTTP client of the program (the update check, CDDB look-ups): a session, its
// connection to one server, and requests on it, over libcurl. The user agent is
// "Quillbrook". Only http and https are spoken; redirects are followed to those only.

#include "platform/win/WinTypes.h"

#include <memory>
#include <string>

namespace VQNet {

class CHttpConnection;

// Access types of the session.
constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0; // the system's proxy settings
constexpr DWORD INTERNET_OPEN_TYPE_DIRECT = 1;
constexpr DWORD INTERNET_OPEN_TYPE_PROXY = 3;

// Limits every request of a session applies.
struct SHttpLimits {
    long connectTimeoutSeconds = 15;
    long totalTimeoutSeconds = 60;
    // Replies of the update check and of CDDB are a few kilobytes.
    std::size_t maxReplyBytes = 4u << 20;
};

class CInternetSession {
public:
    // Throws CVQError when the HTTP library cannot be set up.
    CInternetSession(DWORD accessType, const std::wstring& proxyName, const std::wstring& proxyBypass, DWORD flags);
    ~CInternetSession();

    // A connection to server:port (80 when port is 0, 443 for a secure one). Secure: https.
    // E_INVALIDARG for a server name that is not a host name or address.
    HRESULT Connect(const std::wstring& server, WORD port, std::shared_ptr<CHttpConnection>& connection,
                    bool secure = false);

    const SHttpLimits& GetLimits() const { return m_limits; }
    void SetLimits(const SHttpLimits& limits) { m_limits = limits; }
    const std::string& UserAgent() const { return m_userAgent; }
    DWORD AccessType() const { return m_accessType; }
    const std::string& Proxy() const { return m_proxy; }
    const std::string& ProxyBypass() const { return m_proxyBypass; }

private:
    std::string m_userAgent;
    DWORD m_accessType;
    std::string m_proxy;
    std::string m_proxyBypass;
    SHttpLimits m_limits;
};

} // namespace VQNet
