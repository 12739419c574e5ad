#pragma once
// A connection of a session to one HTTP server.

#include "core/net/CHttpFileI.h"
#include "core/net/CHttpFileImpl.h"
#include "core/net/CInternetSession.h"

#include <memory>
#include <string>

namespace VQNet {

// Request verbs by index.
constexpr int HTTP_VERB_POST = 0;
constexpr int HTTP_VERB_GET = 1;
constexpr int HTTP_VERB_HEAD = 2;
constexpr int HTTP_VERB_PUT = 3;
constexpr int HTTP_VERB_LINK = 4;
constexpr int HTTP_VERB_DELETE = 5;
constexpr int HTTP_VERB_UNLINK = 6;

class CHttpConnection {
public:
    // Secure: the requests go over https.
    CHttpConnection(const CInternetSession& session, std::string host, WORD port, bool secure = false);

    // A request for objectPath (path and query, e.g. "/update/check.php?pcode=1"), not yet
    // sent. E_INVALIDARG for an unknown verb or a path with blanks or control characters.
    HRESULT OpenRequest(int verb, const std::wstring& objectPath, std::shared_ptr<CHttpFileI>& request);

    const std::string& Host() const { return m_host; }
    WORD Port() const { return m_port; }
    bool IsSecure() const { return m_secure; }

private:
    // What every request takes from the session (copied, so that a connection outlives it).
    SHttpRequestSpec m_base;
    std::string m_host;
    WORD m_port;
    bool m_secure;
};

} // namespace VQNet
