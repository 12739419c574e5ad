#pragma once
// An HTTP request over libcurl. SendRequest runs the whole transfer: the reply is read
// until it ends (not only what has arrived so far), within the session's time limit, and
// a reply larger than the size cap is refused. The body is then read like a file.

#include "core/net/CHttpFileI.h"
#include "core/net/CInternetSession.h"

#include <string>
#include <vector>

namespace VQNet {

// The reply was larger than the size cap.
inline constexpr HRESULT VQ_E_HTTP_REPLY_TOO_LARGE = HRESULT_FROM_WIN32(ERROR_BUFFER_OVERFLOW);

struct SHttpRequestSpec {
    std::string method;    // "GET", "POST", ...
    std::string url;
    std::string userAgent;
    DWORD accessType = INTERNET_OPEN_TYPE_PRECONFIG;
    std::string proxy;
    std::string proxyBypass;
    SHttpLimits limits;
};

class CHttpFileImpl : public CHttpFileI {
public:
    explicit CHttpFileImpl(SHttpRequestSpec spec);
    ~CHttpFileImpl() override;

    using CVQFileI::Read;
    using CVQFileI::Write;
    // S_OK also with 0 bytes at the end of the reply (unlike a disk file).
    HRESULT Read(void* buffer, DWORD count, DWORD* read) override;
    HRESULT Write(const void*, DWORD, DWORD*) override { return E_FAIL; }
    // Moves within the received body; E_FAIL outside it.
    HRESULT Seek(LONGLONG offset, DWORD origin) override;
    HRESULT GetPosition(LONGLONG&) override { return E_FAIL; }
    // The number of body bytes not read yet; always S_OK.
    HRESULT GetSize(LONGLONG& size) override;
    HRESULT SetSize(LONGLONG) override { return E_FAIL; }
    HRESULT LockRange(LONGLONG, LONGLONG) override { return E_FAIL; }
    HRESULT UnlockRange(LONGLONG, LONGLONG) override { return E_FAIL; }
    HRESULT Flush() override { return E_FAIL; }
    HRESULT Close() override { return E_FAIL; }
    bool IsOpen() override { return false; }

    HRESULT SendRequest(const void* body, DWORD length) override;
    DWORD GetStatusCode() override { return m_status; }

private:
    SHttpRequestSpec m_spec;
    std::vector<char> m_reply;
    std::size_t m_position = 0;
    DWORD m_status = 0;
};

// The HRESULT of a libcurl result: the WinINet error numbers (12000 and up) that callers
// know, inside HRESULT_FROM_WIN32.
HRESULT HResultFromCurlCode(int curlCode);

} // namespace VQNet
