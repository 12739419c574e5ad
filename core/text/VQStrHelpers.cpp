/*
 * Converts, joins, splits and compares strings for the other layers. Both tokenizers and the
 * pattern list run on ForEachToken, so they share its rules for trimming and empty tokens.
 * Comparison and wildcard matching go through FoldCase, which relies on one locale object made at
 * first need; results therefore stay the same when the process locale changes, and containers
 * ordered by CompareNoCase keep a valid order.
 */
#include "core/text/VQStrHelpers.h"

#include "platform/win/StrConv.h"

#include <algorithm>
#include <clocale>
#include <cstring>
#include <cwctype>
#include <locale.h>

std::size_t WideToUTF8(std::wstring_view text, char* buffer, std::size_t bufferSize)
{
    std::string utf8 = qbwin::WideToUtf8(text);
    // A short buffer gets only the first bytes, perhaps ending inside a multi-byte character, and
    // no terminator is written. The return value is the full size, so one above bufferSize shows
    // that the text was cut.
    if (buffer && bufferSize)
        std::memcpy(buffer, utf8.data(), std::min(bufferSize, utf8.size()));
    return utf8.size();
}

std::size_t GetStringByteSize(std::wstring_view text)
{
    return (qbwin::Utf16Length(text) + 1) * 2;
}

int UTF8ToBSTR(const char* utf8, int byteCount, std::wstring& out)
{
    // A null pointer with a positive count answers 0 and also leaves out untouched.
    if (byteCount <= 0 || !utf8)
        return byteCount <= 0 ? byteCount : 0;
    out = qbwin::Utf8ToWide(std::string_view(utf8, static_cast<std::size_t>(byteCount)));
    return static_cast<int>(out.size());
}

std::wstring UTF8ZToBSTR(const char* utf8)
{
    return utf8 ? qbwin::Utf8ToWide(utf8) : std::wstring();
}

std::string BSTRToUTF8(const std::wstring& text)
{
    return qbwin::WideToUtf8(text);
}

std::string WideToUTF8String(std::wstring_view text)
{
    return qbwin::WideToUtf8(text);
}

std::wstring JoinStrings(const wchar_t* const* entries, const wchar_t* separator)
{
    std::wstring result;
    if (!entries)
        return result;
    for (const wchar_t* const* p = entries; *p; ++p) {
        if (p != entries && separator)
            result += separator;
        result += *p;
    }
    return result;
}

std::wstring JoinStringVector(const std::vector<std::wstring>& entries, std::wstring_view separator)
{
    std::wstring result;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i)
            result += separator;
        result += entries[i];
    }
    return result;
}

std::wstring JoinInt64Array(const std::int64_t* ids, std::size_t count, std::wstring_view separator)
{
    std::wstring result;
    for (std::size_t i = 0; i < count; ++i) {
        if (i)
            result += separator;
        result += std::to_wstring(ids[i]);
    }
    return result;
}

std::wstring JoinInt64Set(const std::set<std::int64_t>& ids, std::wstring_view separator)
{
    std::wstring result;
    bool first = true;
    for (std::int64_t id : ids) {
        if (!first)
            result += separator;
        first = false;
        result += std::to_wstring(id);
    }
    return result;
}

namespace {

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f';
}

std::wstring_view TrimView(std::wstring_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

template <typename Sink>
void ForEachToken(std::wstring_view text, std::wstring_view delimiters, bool trim, Sink sink)
{
    std::size_t start = 0;
    // The end position itself is still visited, where the token is empty and skipped. For "a,,b"
    // the starts are 0, 2 and 3; the next one, 5, lies beyond the length 4 and ends the loop.
    // Tokens are views into text, so a sink that keeps them has to copy.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(delimiters, start);
        if (end == std::wstring_view::npos)
            end = text.size();
        std::wstring_view token = text.substr(start, end - start);
        if (trim)
            token = TrimView(token);
        if (!token.empty())
            sink(token);
        start = end + 1;
    }
}

locale_t FoldLocale()
{
    // A fixed UTF-8 locale so that folding does not follow setlocale() of the process.
    static locale_t loc = [] {
        // Made once and kept for the life of the process. If the UTF-8 locale cannot be had, the
        // "C" one takes its place, and letters beyond ASCII may then stay unfolded.
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return l ? l : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    }();
    return loc;
}

} // namespace

void TokenizeToVector(std::wstring_view text, std::wstring_view delimiters, std::vector<std::wstring>& tokens,
                      bool trim)
{
    // The old strings go before text is read, so text must not be a view of one of them.
    tokens.clear();
    ForEachToken(text, delimiters, trim, [&](std::wstring_view t) { tokens.emplace_back(t); });
}

void TokenizeToSortedSet(std::wstring_view text, std::wstring_view delimiters, std::vector<std::wstring>& tokens,
                         bool trim)
{
    tokens.clear();
    ForEachToken(text, delimiters, trim, [&](std::wstring_view t) { InsertSortedUniqueString(tokens, std::wstring(t)); });
}

bool InsertSortedUniqueString(std::vector<std::wstring>& sorted, const std::wstring& value)
{
    // The search needs a vector sorted by plain wstring order, not by CStringLessNoCase. Case
    // counts here: "B" and "b" are two entries.
    auto it = std::lower_bound(sorted.begin(), sorted.end(), value);
    if (it != sorted.end() && *it == value)
        return false;
    sorted.insert(it, value);
    return true;
}

void MultiSzToVector(const wchar_t* multiSz, std::vector<std::wstring>& out)
{
    out.clear();
    if (!multiSz)
        return;
    // Each step passes a string and its terminator: in "a\0b\0\0" the pointer stands at 0, 2 and
    // 4, where the empty string stops it. An empty string can therefore not be an entry.
    for (const wchar_t* p = multiSz; *p; p += std::wcslen(p) + 1)
        out.emplace_back(p);
}

wchar_t FoldCase(wchar_t c)
{
    // ASCII needs no locale call: 'A' is 65 and becomes 97.
    if (c < 0x80)
        return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c;
    return static_cast<wchar_t>(towlower_l(static_cast<wint_t>(c), FoldLocale()));
}

bool IsLowerCaseLetter(wchar_t c)
{
    if (c < 0x80)
        return c >= L'a' && c <= L'z';
    return iswlower_l(static_cast<wint_t>(c), FoldLocale()) != 0;
}

wchar_t ToUpperCase(wchar_t c)
{
    if (c < 0x80)
        return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c;
    return static_cast<wchar_t>(towupper_l(static_cast<wint_t>(c), FoldLocale()));
}

int CompareNoCase(std::wstring_view a, std::wstring_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const wchar_t x = FoldCase(a[i]);
        const wchar_t y = FoldCase(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When one text is the start of the other, the shorter comes first: "ab" sorts before "ABC".
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b)
{
    // Folding maps one character to one character, so texts of different length cannot be equal
    // and need no comparison.
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

bool StrMatchesSpec(std::wstring_view name, std::wstring_view pattern)
{
    // Matched as an ordinary pattern, "*.*" would refuse names without a dot.
    if (pattern == L"*.*" || pattern == L"*")
        return true;
    // Iterative wildcard match with one backtrack point: linear in practice.
    std::size_t n = 0, p = 0, starP = std::wstring_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == L'?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            starP = p++;
            starN = n;
        } else if (starP != std::wstring_view::npos) {
            // On a mismatch the last star takes one more character and matching resumes after it.
            // With "a*b" and "abcb" the star first takes nothing and "b" matches at 1; the rest
            // fails, so it grows until "b" matches at 3. Going back to the last star is enough, as
            // earlier ones have already found their shortest fit.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, and trailing stars may stand for nothing.
    while (p < pattern.size() && pattern[p] == L'*')
        ++p;
    return p == pattern.size();
}

bool StrMatchesSpecList(std::wstring_view name, std::wstring_view specList)
{
    bool matched = false;
    // ForEachToken cannot be stopped early, so the flag spares the remaining patterns their test.
    // An empty list matches no name.
    ForEachToken(specList, L" ,", true, [&](std::wstring_view pattern) {
        if (!matched && StrMatchesSpec(name, pattern))
            matched = true;
    });
    return matched;
}

void ConvertSlashes(std::wstring& text, bool toBackslash)
{
    const wchar_t from = toBackslash ? L'/' : L'\\';
    const wchar_t to = toBackslash ? L'\\' : L'/';
    std::replace(text.begin(), text.end(), from, to);
}
