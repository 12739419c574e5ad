#pragma once
// Finds the first web address in a line of text exactly where the backtracking pattern
//
//   ((\w+:)?//)?((\w|%H{2})+(:(\w|%H{2})+)?@)?(\w[-\w]{0,253}\w\.)+\w{2,4}(:\d+)?
//   (/([-+_~.\w]|%H{2})*)*(\?(&?([-+_~.\w]|%H{2})=?)*)?(#([-+_~.\w]|%H{2})*)?
//
// (H: a digit or a character from 'A' to 'f') would find it (leftmost start, then the
// pattern's own preferences), but in time linear in the line's length: the pattern costs
// time quadratic in the length of a line without an address. \w and \d are the classes of
// the given locale, as the pattern reads them.

#include <cstddef>
#include <locale>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

class CWebAddressFinder {
public:
    explicit CWebAddressFinder(const std::locale& locale = std::locale());

    // (position, length) of the first address in text; nothing when there is none.
    std::optional<std::pair<std::size_t, std::size_t>> Find(std::wstring_view text);

private:
    bool IsWord(wchar_t c) const { return m_ctype.is(std::ctype_base::alnum, c) || c == L'_'; }
    bool IsDigit(wchar_t c) const { return m_ctype.is(std::ctype_base::digit, c); }
    bool IsHex(wchar_t c) const { return (c >= L'A' && c <= L'f') || IsDigit(c); }
    // Length of one path character or "%HH" escape at i; 0 when there is none.
    std::size_t PathItem(std::wstring_view t, std::size_t i) const;
    // The end of the address whose top-level part starts at i (port, path, query, fragment).
    std::size_t Tail(std::wstring_view t, std::size_t i) const;
    std::size_t HostEnd(std::wstring_view t, std::size_t host) const;
    std::size_t UserEnd(std::wstring_view t, std::size_t start) const;
    std::size_t AuthorityEnd(std::wstring_view t, std::size_t start) const;

    const std::ctype<wchar_t>& m_ctype;
    // Per position, computed right to left once per text: where a run of \w ends; where a
    // run of (\w|%HH) ends; the position after "label." when a label starts there; the
    // last label start after it where \w{2,4} can close the host name.
    std::vector<std::size_t> m_wordEnd, m_userEnd, m_labelEnd, m_labelNext, m_topLevel;
};
