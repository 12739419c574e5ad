/*
 * Splits a URL text into parts, writes the parts back as text and hides passwords for display.
 * SplitUrl finds the boundaries for both Crack and MaskUrlPassword, so the two agree on where the
 * user part can lie. Crack works on locals and assigns the members only after its last check;
 * Build reads those members.
 */
#include "core/text/CVQUrl.h"

#include <algorithm>
#include <cwctype>

namespace {

bool IsSchemeChar(wchar_t c, bool first)
{
    const bool letter = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
    if (first)
        return letter;
    return letter || (c >= L'0' && c <= L'9') || c == L'+' || c == L'-' || c == L'.';
}

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return text;
}

bool IsMailScheme(const std::wstring& scheme)
{
    return Lower(scheme) == L"mailto";
}

// Where the parts begin and end in a text: [0, schemeEnd) the scheme (schemeEnd 0: none),
// [authBegin, authEnd) user, password, host and port, then the path and the extra part.
struct SUrlSplit {
    std::size_t schemeEnd = 0;
    std::size_t authBegin = 0;
    std::size_t authEnd = 0;
};

// "host:8080/x" has a colon at 4 but neither "//" after it nor a mailto or news name before it, so
// schemeEnd and authBegin stay 0 and authEnd is 9; Crack then reads the port.
SUrlSplit SplitUrl(const std::wstring& text)
{
    SUrlSplit split;
    const std::size_t colon = text.find(L':');
    if (colon != std::wstring::npos && colon > 0) {
        bool scheme = true;
        for (std::size_t i = 0; i < colon && scheme; ++i)
            scheme = IsSchemeChar(text[i], i == 0);
        const std::wstring name = Lower(text.substr(0, colon));
        const bool slashes = text.compare(colon + 1, 2, L"//") == 0;
        if (scheme && (slashes || name == L"mailto" || name == L"news")) {
            split.schemeEnd = colon;
            split.authBegin = colon + 1 + (slashes ? 2 : 0);
        }
    }
    // The search starts past the "//", which would otherwise be taken for the start of the path.
    const std::size_t end = text.find_first_of(L"/?#", split.authBegin);
    split.authEnd = end == std::wstring::npos ? text.size() : end;
    return split;
}

} // namespace

unsigned CVQUrl::DefaultPort(const std::wstring& scheme)
{
    const std::wstring name = Lower(scheme);
    if (name == L"http")
        return 80;
    if (name == L"https")
        return 443;
    if (name == L"ftp")
        return 21;
    if (name == L"gopher")
        return 70;
    if (name == L"news")
        return 119;
    if (name == L"telnet")
        return 23;
    return 0;
}

bool CVQUrl::Crack(const std::wstring& text)
{
    if (text.empty() || std::any_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x20 || c == 0x7F; }))
        return false;
    const SUrlSplit split = SplitUrl(text);
    // On a reused object m_scheme is what the last successful Crack left, not necessarily the
    // constructor's default.
    std::wstring scheme = split.schemeEnd ? Lower(text.substr(0, split.schemeEnd)) : m_scheme;

    std::wstring authority = text.substr(split.authBegin, split.authEnd - split.authBegin);
    std::wstring user;
    std::wstring password;
    // The last '@' ends the user part: "u:a@b@h" gives user u, password a@b and host h.
    const std::size_t at = authority.rfind(L'@');
    if (at != std::wstring::npos) {
        const std::wstring userInfo = authority.substr(0, at);
        const std::size_t colon = userInfo.find(L':');
        user = userInfo.substr(0, colon);
        if (colon != std::wstring::npos)
            password = userInfo.substr(colon + 1);
        authority.erase(0, at + 1);
    }
    // A port follows the last colon, unless that colon is inside a bracketed IPv6 address.
    std::wstring host = authority;
    unsigned port = 0;
    const std::size_t colon = authority.rfind(L':');
    // In "[::1]:80" the bracket is at 4 and the last colon at 5, so the port is 80; in "[::1]" the
    // last colon is at 2 and the whole text is the host.
    const std::size_t bracket = authority.rfind(L']');
    if (colon != std::wstring::npos && (bracket == std::wstring::npos || colon > bracket)) {
        const std::wstring digits = authority.substr(colon + 1);
        // std::stoul throws on an empty text or an out-of-range value, so these tests must come
        // before it.
        if (digits.empty() || digits.size() > 5 ||
            !std::all_of(digits.begin(), digits.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
            return false;
        const unsigned long value = std::stoul(digits);
        if (value > 65535)
            return false;
        port = static_cast<unsigned>(value);
        host = authority.substr(0, colon);
    }

    const std::size_t extraAt = text.find_first_of(L"?#", split.authEnd);
    m_scheme = std::move(scheme);
    m_user = std::move(user);
    m_password = std::move(password);
    m_host = std::move(host);
    m_port = port;
    m_path = text.substr(split.authEnd, extraAt == std::wstring::npos ? std::wstring::npos : extraAt - split.authEnd);
    m_extra = extraAt == std::wstring::npos ? std::wstring() : text.substr(extraAt);
    return true;
}

std::wstring CVQUrl::Build() const
{
    std::wstring url = m_scheme + L":";
    if (!IsMailScheme(m_scheme))
        url += L"//";
    if (!m_user.empty() || !m_password.empty()) {
        url += m_user;
        if (!m_password.empty())
            url += L":" + m_password;
        url += L"@";
    }
    url += m_host;
    // With scheme http, port 80 is dropped and 8080 is written; port 0 is dropped too.
    if (m_port != 0 && m_port != DefaultPort(m_scheme))
        url += L":" + std::to_wstring(m_port);
    if (!m_path.empty() && m_path.front() != L'/')
        url += L"/";
    url += m_path;
    url += m_extra;
    return url;
}

std::wstring MaskUrlPassword(const std::wstring& text)
{
    const SUrlSplit split = SplitUrl(text);
    // authEnd is 0 when the text is empty or starts with '/', '?' or '#'; subtracting 1 would then
    // wrap round and search the whole text.
    const std::size_t at = text.rfind(L'@', split.authEnd == 0 ? 0 : split.authEnd - 1);
    if (at == std::wstring::npos || at < split.authBegin || split.authEnd == split.authBegin)
        return text;
    const std::size_t colon = text.find(L':', split.authBegin);
    // A colon past the '@' belongs to the port, as in "joe@h:80"; one right before the '@' means
    // an empty password.
    if (colon == std::wstring::npos || colon >= at || colon + 1 == at)
        return text;
    std::wstring masked = text;
    // In "joe:pw@h" the colon is at 3 and the '@' at 6, so 2 characters from 4 are replaced.
    masked.replace(colon + 1, at - colon - 1, L"***");
    return masked;
}
