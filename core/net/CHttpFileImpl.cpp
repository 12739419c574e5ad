/*
 * Performs an HTTP request with libcurl and keeps the whole reply in memory, where it is then read
 * like a file. SendRequest drops the previous reply, sets up a new curl handle from the request's
 * settings and blocks until the transfer ends, with OnBody collecting the bytes up to the cap.
 * Read and Seek then move a position within the stored reply without touching the network. Curl's
 * failures are translated into WinINet-style HRESULTs.
 */
#include "core/net/CHttpFileImpl.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace VQNet {

namespace {

// WinINet's error numbers, which callers compare.
constexpr long ERROR_INTERNET_TIMEOUT = 12002;
constexpr long ERROR_INTERNET_INTERNAL_ERROR = 12004;
constexpr long ERROR_INTERNET_INVALID_URL = 12005;
constexpr long ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
constexpr long ERROR_INTERNET_OPERATION_CANCELLED = 12017;
constexpr long ERROR_INTERNET_CANNOT_CONNECT = 12029;
constexpr long ERROR_INTERNET_CONNECTION_ABORTED = 12030;
constexpr long ERROR_INTERNET_CONNECTION_RESET = 12031;
constexpr long ERROR_HTTP_INVALID_SERVER_RESPONSE = 12152;

// Context of one transfer. tooLarge records that OnBody itself stopped it, which curl would report
// only as a write error.
struct SReceive {
    std::vector<char>* reply;
    std::size_t cap;
    bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* context)
{
    auto* r = static_cast<SReceive*>(context);
    const std::size_t n = size * count;
    // Checked before the bytes are added, so the reply never grows beyond the cap. With a cap of
    // 100 and 90 bytes held, a block of 20 ends the transfer and a block of 10 still fits.
    if (r->reply->size() + n > r->cap) {
        r->tooLarge = true;
        return 0; // ends the transfer
    }
    r->reply->insert(r->reply->end(), data, data + n);
    return n;
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// Loopback addresses never go through a proxy (that is where local test servers live).
std::string NoProxyList(const std::string& bypass)
{
    std::string list = bypass;
    if (list.empty()) {
        // An explicit CURLOPT_NOPROXY replaces curl's own reading of these variables, so they are
        // read here to keep the user's exceptions. A bypass list from the session takes precedence
        // over them.
        const char* env = std::getenv("no_proxy");
        if (!env)
            env = std::getenv("NO_PROXY");
        if (env)
            list = env;
    }
    if (!list.empty())
        list += ",";
    return list + "localhost,127.0.0.1,::1";
}

} // namespace

HRESULT HResultFromCurlCode(int curlCode)
{
    switch (static_cast<CURLcode>(curlCode)) {
    case CURLE_OK: return S_OK;
    case CURLE_OPERATION_TIMEDOUT: return HRESULT_FROM_WIN32(ERROR_INTERNET_TIMEOUT);
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL: return HRESULT_FROM_WIN32(ERROR_INTERNET_INVALID_URL);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return HRESULT_FROM_WIN32(ERROR_INTERNET_NAME_NOT_RESOLVED);
    case CURLE_COULDNT_CONNECT: return HRESULT_FROM_WIN32(ERROR_INTERNET_CANNOT_CONNECT);
    case CURLE_ABORTED_BY_CALLBACK: return HRESULT_FROM_WIN32(ERROR_INTERNET_OPERATION_CANCELLED);
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY: return HRESULT_FROM_WIN32(ERROR_HTTP_INVALID_SERVER_RESPONSE);
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE: return HRESULT_FROM_WIN32(ERROR_INTERNET_CONNECTION_ABORTED);
    case CURLE_SEND_ERROR: return HRESULT_FROM_WIN32(ERROR_INTERNET_CONNECTION_RESET);
    case CURLE_OUT_OF_MEMORY: return E_OUTOFMEMORY;
    // Everything not listed ends here, including TLS failures and too many redirects.
    default: return HRESULT_FROM_WIN32(ERROR_INTERNET_INTERNAL_ERROR);
    }
}

CHttpFileImpl::CHttpFileImpl(SHttpRequestSpec spec) : m_spec(std::move(spec)) {}

CHttpFileImpl::~CHttpFileImpl() = default;

HRESULT CHttpFileImpl::SendRequest(const void* body, DWORD length)
{
    if (!body && length)
        return E_POINTER;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return E_OUTOFMEMORY;
    // Cleared before the transfer, so a failed request leaves no old body or status behind.
    m_reply.clear();
    m_position = 0;
    m_status = 0;

    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, m_spec.url.c_str());
    // Redirects are held to the same two schemes, so a server cannot send the request on to file:
    // or another protocol curl knows.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, m_spec.userAgent.c_str());
    // Keeps curl from using signals for its timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, m_spec.limits.connectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, m_spec.limits.totalTimeoutSeconds);
    // Lets curl refuse at once when the server announces too large a size. OnBody's count covers
    // replies that announce none.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_spec.limits.maxReplyBytes));
    const std::string noProxy = NoProxyList(m_spec.proxyBypass);
    // An empty proxy string switches off proxies from the environment as well. When neither branch
    // applies, curl's own proxy variables take effect.
    if (m_spec.accessType == INTERNET_OPEN_TYPE_DIRECT)
        curl_easy_setopt(c, CURLOPT_PROXY, "");
    else if (m_spec.accessType == INTERNET_OPEN_TYPE_PROXY && !m_spec.proxy.empty())
        curl_easy_setopt(c, CURLOPT_PROXY, m_spec.proxy.c_str());
    curl_easy_setopt(c, CURLOPT_NOPROXY, noProxy.c_str());

    // Always a fresh reply, never one from a cache.
    std::unique_ptr<curl_slist, SlistDeleter> headers(curl_slist_append(nullptr, "Cache-Control: no-cache"));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    if (m_spec.method == "GET") {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else if (m_spec.method == "HEAD") {
        // HEAD needs NOBODY, or curl would wait for a body that never comes.
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    } else {
        // The remaining verbs travel as a POST with only the method name replaced, so PUT and
        // DELETE can carry a body too.
        if (m_spec.method != "POST")
            curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, m_spec.method.c_str());
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // The explicit length allows zero bytes within the body. Curl does not copy the body,
        // which must stay valid until the transfer is over, and a null pointer would make it ask a
        // read callback instead, hence the empty string.
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(length));
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, body ? static_cast<const char*>(body) : "");
    }

    SReceive receive{&m_reply, m_spec.limits.maxReplyBytes};
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &receive);

    const CURLcode rc = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // Tested before the general failure, since stopping in OnBody also makes rc an error.
    if (receive.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        m_reply.clear();
        return VQ_E_HTTP_REPLY_TOO_LARGE;
    }
    if (rc != CURLE_OK) {
        m_reply.clear();
        return HResultFromCurlCode(rc);
    }
    // Stored only after a complete transfer. An HTTP error such as 404 still returns S_OK, so
    // callers must look at the status too.
    m_status = static_cast<DWORD>(status);
    return S_OK;
}

HRESULT CHttpFileImpl::Read(void* buffer, DWORD count, DWORD* read)
{
    // The position never passes the end of the reply, so the subtraction cannot wrap. At the end n
    // is 0, and the call succeeds with nothing read.
    const std::size_t n = std::min<std::size_t>(count, m_reply.size() - m_position);
    if (n)
        std::memcpy(buffer, m_reply.data() + m_position, n);
    m_position += n;
    if (read)
        *read = static_cast<DWORD>(n);
    return S_OK;
}

HRESULT CHttpFileImpl::Seek(LONGLONG offset, DWORD origin)
{
    LONGLONG base = 0;
    if (origin == FILE_CURRENT)
        base = static_cast<LONGLONG>(m_position);
    else if (origin == FILE_END)
        base = static_cast<LONGLONG>(m_reply.size());
    else if (origin != FILE_BEGIN)
        return E_FAIL;
    const LONGLONG target = base + offset;
    // The position just behind the last byte is allowed. A refused seek leaves the old position in
    // place.
    if (target < 0 || target > static_cast<LONGLONG>(m_reply.size()))
        return E_FAIL;
    m_position = static_cast<std::size_t>(target);
    return S_OK;
}

HRESULT CHttpFileImpl::GetSize(LONGLONG& size)
{
    // Counts from the current position: after 30 of 100 bytes are read, the result is 70.
    size = static_cast<LONGLONG>(m_reply.size() - m_position);
    return S_OK;
}

} // namespace VQNet
