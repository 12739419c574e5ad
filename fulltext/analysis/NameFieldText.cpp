/*
 * Turns names, and the texts typed to find them, into the forms in which the two are compared.
 * Every text made here except the broken one is folded by FoldNameText, and IsNameSeparator
 * decides where words begin for stored tails and queries alike. A change to either alters the
 * terms in the index as well as the lookups. No state is kept between calls.
 */
#include "fulltext/analysis/NameFieldText.h"

#include "core/text/VQStrHelpers.h"

#include <algorithm>
#include <cwctype>

namespace RKIdx {

namespace {

constexpr std::size_t kMaxTails = 32;

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == 0x3000 || c == 0x00A0;
}

} // namespace

bool IsNameField(const std::wstring& field)
{
    return field == L"SDAAls";
}

std::wstring BreakNameText(std::wstring text)
{
    for (wchar_t& c : text) {
        if (c == L'.' || c == L'_' || c == L'-')
            c = L' ';
    }
    return text;
}

bool IsNameSeparator(wchar_t c)
{
    if (IsBlank(c))
        return true;
    // Beyond ASCII only the two blanks in IsBlank separate, so an accented letter belongs to its
    // word.
    return c < 0x80 && !((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'));
}

bool HasNameSeparator(const std::wstring& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return std::any_of(text.begin() + static_cast<std::ptrdiff_t>(first),
                       text.begin() + static_cast<std::ptrdiff_t>(last),
                       [](wchar_t c) { return !IsBlank(c) && c != L'*' && c != L'?' && IsNameSeparator(c); });
}

std::wstring FoldNameText(std::wstring text)
{
    for (wchar_t& c : text)
        c = FoldCase(c);
    return text;
}

std::vector<std::wstring> NameTails(const std::wstring& name)
{
    const std::wstring folded = FoldNameText(name);
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < folded.size(); ++i) {
        // A word at index 0 is left out, as the whole name is its tail: "a.jpg" gives the start 2
        // alone.
        if (!IsNameSeparator(folded[i]) && i > 0 && IsNameSeparator(folded[i - 1]))
            starts.push_back(i);
    }
    // The whole name takes one place, so 31 starts may stay: of 40, those at 15 to 23 go.
    if (starts.size() + 1 > kMaxTails)
        starts.erase(starts.begin() + kMaxTails / 2 - 1, starts.end() - kMaxTails / 2);
    std::vector<std::wstring> tails;
    if (!folded.empty())
        tails.push_back(folded);
    for (std::size_t start : starts)
        tails.push_back(folded.substr(start));
    return tails;
}

std::wstring ReversedNameText(const std::wstring& name)
{
    std::wstring folded = FoldNameText(name);
    std::reverse(folded.begin(), folded.end());
    return folded;
}

std::wstring NameTailQueryText(const std::wstring& text)
{
    std::wstring folded = FoldNameText(text);
    std::size_t first = 0;
    // Wildcards are separators too, but belong to the pattern: "_*.jpg" becomes "*.jpg".
    while (first < folded.size() && IsNameSeparator(folded[first]) && folded[first] != L'*' && folded[first] != L'?')
        ++first;
    std::size_t last = folded.size();
    while (last > first && IsBlank(folded[last - 1]))
        --last;
    return folded.substr(first, last - first);
}

} // namespace RKIdx
