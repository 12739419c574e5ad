/*
 * Tests and completes URL text by looking at characters alone, without parsing it into parts.
 * UrlApplyScheme relies on HasUrlScheme to leave a text with an early colon alone, then guesses a
 * prefix.
 */
#include "core/text/VQUrlHelpers.h"

#include <cwctype>

namespace {

constexpr std::size_t kMaxSchemeSearch = 2089;
constexpr std::size_t kMaxUrlLength = 260;
// UrlSchemeIndex reports positions in this array, so reordering it changes the results callers
// get.
const wchar_t* const kSchemes[] = {L"ftp", L"gopher", L"http", L"https", L"file", L"news", L"mailto", L"socks"};

bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::towlower(text[i]) != std::towlower(prefix[i]))
            return false;
    return true;
}

} // namespace

bool IsPlainUrlText(const std::wstring& text)
{
    if (text.empty())
        return false;
    for (wchar_t c : text) {
        const bool alnum = (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9');
        if (!alnum && std::wstring_view(L"!'()*-./:_~").find(c) == std::wstring_view::npos)
            return false;
    }
    return true;
}

bool HasUrlScheme(const std::wstring& text)
{
    const std::size_t colon = text.find(L':');
    return colon != std::wstring::npos && colon < kMaxSchemeSearch;
}

bool UrlSchemeIndex(const std::wstring& scheme, int& index)
{
    for (int i = 0; i < static_cast<int>(std::size(kSchemes)); ++i) {
        const std::wstring s = kSchemes[i];
        // Equal lengths are required first, or "https" would match "http" by its start.
        if (s.size() == scheme.size() && StartsWithNoCase(scheme, s)) {
            index = i;
            return true;
        }
    }
    return false;
}

bool UrlApplyScheme(std::wstring& text)
{
    if (text.empty() || HasUrlScheme(text))
        return false;
    std::wstring prefix = L"http://";
    if (StartsWithNoCase(text, L"ftp."))
        prefix = L"ftp://";
    else if (text.find(L'@') != std::wstring::npos && text.find(L'/') == std::wstring::npos)
        prefix = L"mailto:";
    if (prefix.size() + text.size() > kMaxUrlLength)
        return false;
    text = prefix + text;
    return true;
}
