#include "core/textfiles/CWebAddressFinder.h"

#include <algorithm>

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// A label holds at most 255 characters (one, up to 253, one).
constexpr std::size_t kMaxLabel = 255;

} // namespace

CWebAddressFinder::CWebAddressFinder(const std::locale& locale)
    : m_ctype(std::use_facet<std::ctype<wchar_t>>(locale))
{
}

std::size_t CWebAddressFinder::PathItem(std::wstring_view t, std::size_t i) const
{
    if (i >= t.size())
        return 0;
    const wchar_t c = t[i];
    if (c == L'-' || c == L'+' || c == L'_' || c == L'~' || c == L'.' || IsWord(c) || IsDigit(c))
        return 1;
    return (c == L'%' && i + 2 < t.size() && IsHex(t[i + 1]) && IsHex(t[i + 2])) ? 3 : 0;
}

std::size_t CWebAddressFinder::Tail(std::wstring_view t, std::size_t i) const
{
    // Nothing follows these optional parts in the pattern, so each takes what it can.
    const std::size_t n = t.size();
    if (i + 1 < n && t[i] == L':' && IsDigit(t[i + 1])) { // port
        ++i;
        while (i < n && IsDigit(t[i]))
            ++i;
    }
    while (i < n && t[i] == L'/') { // path segments
        ++i;
        while (const std::size_t k = PathItem(t, i))
            i += k;
    }
    if (i < n && t[i] == L'?') { // query: (&?item=?)*
        ++i;
        for (;;) {
            std::size_t j = i;
            if (j < n && t[j] == L'&')
                ++j; // '&' is no item: without an item after it the repetition ends here
            const std::size_t k = PathItem(t, j);
            if (k == 0)
                break;
            j += k;
            if (j < n && t[j] == L'=')
                ++j;
            i = j;
        }
    }
    if (i < n && t[i] == L'#') { // fragment
        ++i;
        while (const std::size_t k = PathItem(t, i))
            i += k;
    }
    return i;
}

std::size_t CWebAddressFinder::HostEnd(std::wstring_view t, std::size_t host) const
{
    // The labels are taken greedily; the top-level part is tried after the last one first,
    // then after each earlier one (the pattern's backtracking).
    if (host >= t.size() || m_topLevel[host] == kNone)
        return kNone;
    const std::size_t top = m_topLevel[host];
    return Tail(t, top + std::min<std::size_t>(m_wordEnd[top] - top, 4));
}

std::size_t CWebAddressFinder::UserEnd(std::wstring_view t, std::size_t start) const
{
    // "user@" or "user:password@"; each part is a maximal run, as giving back never helps.
    if (start >= t.size())
        return kNone;
    const std::size_t user = m_userEnd[start];
    if (user == start || user >= t.size())
        return kNone;
    if (t[user] == L'@')
        return user + 1;
    if (t[user] != L':')
        return kNone;
    const std::size_t password = m_userEnd[user + 1];
    return (password > user + 1 && password < t.size() && t[password] == L'@') ? password + 1 : kNone;
}

std::size_t CWebAddressFinder::AuthorityEnd(std::wstring_view t, std::size_t start) const
{
    const std::size_t afterUser = UserEnd(t, start);
    if (afterUser != kNone) {
        const std::size_t end = HostEnd(t, afterUser);
        if (end != kNone)
            return end;
    }
    return HostEnd(t, start);
}

std::optional<std::pair<std::size_t, std::size_t>> CWebAddressFinder::Find(std::wstring_view t)
{
    const std::size_t n = t.size();
    m_wordEnd.assign(n + 1, n);
    m_userEnd.assign(n + 1, n);
    m_labelEnd.assign(n + 1, n);
    m_labelNext.assign(n + 1, kNone);
    m_topLevel.assign(n + 1, kNone);
    for (std::size_t i = n; i-- > 0;) {
        const bool word = IsWord(t[i]);
        m_wordEnd[i] = word ? m_wordEnd[i + 1] : i;
        const bool escape = t[i] == L'%' && i + 2 < n && IsHex(t[i + 1]) && IsHex(t[i + 2]);
        m_userEnd[i] = word ? m_userEnd[i + 1] : (escape ? m_userEnd[i + 3] : i);
        // A label runs over \w and '-'; it must end in \w right before a '.'.
        m_labelEnd[i] = (word || t[i] == L'-') ? m_labelEnd[i + 1] : i;
        const std::size_t end = m_labelEnd[i];
        if (word && end < n && t[end] == L'.' && end - i >= 2 && end - i <= kMaxLabel && IsWord(t[end - 1]))
            m_labelNext[i] = end + 1;
        if (m_labelNext[i] != kNone) {
            const std::size_t next = m_labelNext[i];
            if (m_topLevel[next] != kNone)
                m_topLevel[i] = m_topLevel[next];
            else if (m_wordEnd[next] - next >= 2)
                m_topLevel[i] = next;
        }
    }
    for (std::size_t p = 0; p < n; ++p) {
        std::size_t end = kNone;
        const std::size_t scheme = m_wordEnd[p];
        if (scheme > p && scheme + 2 < n && t[scheme] == L':' && t[scheme + 1] == L'/' && t[scheme + 2] == L'/')
            end = AuthorityEnd(t, scheme + 3);
        if (end == kNone && p + 1 < n && t[p] == L'/' && t[p + 1] == L'/')
            end = AuthorityEnd(t, p + 2);
        if (end == kNone)
            end = AuthorityEnd(t, p);
        if (end != kNone)
            return std::make_pair(p, end - p);
    }
    return std::nullopt;
}
