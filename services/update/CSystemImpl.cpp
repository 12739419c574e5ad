/*
 * Turns a product code and version into one GET request and the reply into a CUpdateInfoI. Check
 * builds the full address, SendRequest splits it, connects, sends and decodes the body to wide
 * text, and CUpdateInfoImpl::Parse reads that text. A failed step ends the check with an HRESULT,
 * its description kept in CVQErrorGlobal. CVQError exceptions from the network code or the parser
 * are caught and turned into the same form.
 */
#include "services/update/CSystemImpl.h"

#include "services/update/CUpdateInfoImpl.h"

#include "core/errors/VQError.h"
#include "core/net/CHttpConnection.h"
#include "core/net/VQHttpHelpers.h"
#include "core/text/VQTextConv.h"
#include "platform/win/StrConv.h"

#include <cwctype>

#ifndef QB_UPDATE_CHECK_URL
#define QB_UPDATE_CHECK_URL ""
#endif

namespace RKSoftUpdate {

namespace {

// Use the fields only after SplitHttpAddress returned true: on false, secure and port may already
// be written.
struct SHttpAddress {
    bool secure = false;
    std::wstring host;
    WORD port = 0; // 0: the scheme's
    std::wstring object; // path and query
};

HRESULT Fail(HRESULT hr, const std::wstring& description)
{
    CVQErrorGlobal::Store(CVQError(hr, description));
    return hr;
}

// "http[s]://host[:port][/path][?query]"; false for anything else (a user part, a
// fragment, another scheme).
bool SplitHttpAddress(const std::wstring& address, SHttpAddress& out)
{
    const std::size_t sep = address.find(L"://");
    if (sep == std::wstring::npos)
        return false;
    std::wstring scheme = address.substr(0, sep);
    for (wchar_t& c : scheme)
        c = static_cast<wchar_t>(std::towlower(c));
    if (scheme != L"http" && scheme != L"https")
        return false;
    out.secure = scheme == L"https";
    const std::size_t hostStart = sep + 3;
    const std::size_t hostEnd = std::min(address.find_first_of(L"/?", hostStart), address.size());
    std::wstring authority = address.substr(hostStart, hostEnd - hostStart);
    if (authority.find_first_of(L"@#") != std::wstring::npos || address.find(L'#') != std::wstring::npos)
        return false;
    const std::size_t colon = authority.rfind(L':');
    // A last colon with "]" behind it belongs to a bracketed IPv6 host: "[::1]" has no port, while
    // "[::1]:8080" gives port 8080 and host "[::1]".
    if (colon != std::wstring::npos && authority.find(L']', colon) == std::wstring::npos) {
        const std::wstring port = authority.substr(colon + 1);
        // At most five characters, all digits, keep std::stoul from throwing and from taking a
        // sign or blanks; the largest value it can see is 99999.
        if (port.empty() || port.size() > 5 || port.find_first_not_of(L"0123456789") != std::wstring::npos)
            return false;
        const unsigned long number = std::stoul(port);
        // Port 0 is refused because 0 in SHttpAddress means the scheme's port.
        if (number == 0 || number > 65535)
            return false;
        out.port = static_cast<WORD>(number);
        authority.resize(colon);
    }
    if (authority.empty())
        return false;
    out.host = authority;
    out.object = address.substr(hostEnd);
    if (out.object.empty() || out.object.front() != L'/')
        out.object.insert(out.object.begin(), L'/');
    return true;
}

std::wstring QueryValue(const std::wstring& text)
{
    // Encoding keeps a value inside its own parameter: "2.0 beta&x=1" becomes "2.0+beta%26x%3D1",
    // so its "&" cannot start another one.
    const std::string encoded = VQNet::UrlEncodeFormValue(qbwin::WideToUtf8(text));
    return std::wstring(encoded.begin(), encoded.end());
}

} // namespace

CSystemImpl::CSystemImpl() : m_baseAddress(qbwin::Utf8ToWide(QB_UPDATE_CHECK_URL)) {}

std::wstring CSystemImpl::MakeRequestAddress(const std::wstring& productCode, const std::wstring& version) const
{
    // The base must have no query of its own, since "?" is appended without a check.
    return m_baseAddress + L"?pcode=" + QueryValue(productCode) + L"&pver=" + QueryValue(version) + L"&updver=1";
}

HRESULT CSystemImpl::Check(const std::wstring& productCode, const std::wstring& version, DWORD /*unused*/,
                           CUpdateInfoPtr& info)
{
    if (m_baseAddress.empty())
        return Fail(VQ_E_UPDATE_CHECK_NOT_SET, L"This program was built without an address for the update check.");
    std::wstring reply;
    const HRESULT hr = SendRequest(MakeRequestAddress(productCode, version), reply);
    if (FAILED(hr))
        return hr;
    // info is assigned only once Parse has returned, so a reply that throws leaves the caller's
    // pointer as it was.
    try {
        info = CUpdateInfoImpl::Parse(reply);
    } catch (const CVQError& err) {
        return CVQErrorGlobal::Store(err);
    }
    return S_OK;
}

HRESULT CSystemImpl::SendRequest(const std::wstring& address, std::wstring& reply)
{
    SHttpAddress parts;
    if (!SplitHttpAddress(address, parts))
        return Fail(E_INVALIDARG, L"The update-check address is no http or https address: " + m_baseAddress);
    try {
        VQNet::CInternetSession session(VQNet::INTERNET_OPEN_TYPE_PRECONFIG, std::wstring(), std::wstring(), 0);
        // Reading the limits first keeps the session's other values; only the reply size is
        // changed.
        VQNet::SHttpLimits limits = session.GetLimits();
        limits.maxReplyBytes = kMaxUpdateReplyBytes;
        session.SetLimits(limits);
        std::shared_ptr<VQNet::CHttpConnection> connection;
        HRESULT hr = session.Connect(parts.host, parts.port, connection, parts.secure);
        if (FAILED(hr))
            return Fail(hr, L"The update-check address names no host: " + m_baseAddress);
        std::shared_ptr<VQNet::CHttpFileI> request;
        hr = connection->OpenRequest(VQNet::HTTP_VERB_GET, parts.object, request);
        if (FAILED(hr))
            return Fail(hr, L"The update-check address is not valid: " + m_baseAddress);
        hr = request->SendRequest(nullptr, 0);
        if (FAILED(hr))
            return Fail(hr, L"The update server could not be reached.");
        const DWORD status = request->GetStatusCode();
        // Tested before the body is read, so an error page is not parsed even if its text looks
        // like a valid reply.
        if (status != 200)
            return Fail(E_FAIL, L"The update server answered with HTTP status " + std::to_wstring(status) + L".");
        std::vector<BYTE> body;
        hr = VQNet::ReadAllHttpData(*request, body);
        if (FAILED(hr))
            return Fail(hr, L"The update server's reply is empty.");
        AnsiToWide(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()), reply, CP_ACP);
        return S_OK;
    } catch (const CVQError& err) {
        return CVQErrorGlobal::Store(err);
    }
}

} // namespace RKSoftUpdate
