/*
 * Turns a file name into a readable title in up to three steps: cut the extension, turn separators
 * into blanks, capitalise the words. The order matters: the extension must go while its full stop
 * is still there, and words can be told apart once the separators are blanks. The steps work on a
 * copy, so a thrown CVQError leaves the caller's text alone.
 */
#include "model/access/CVQStrProcDescFromAliasImpl.h"

#include "core/errors/VQError.h"
#include "core/text/VQStrHelpers.h"

#include <algorithm>
#include <cwctype>
#include <iterator>
#include <string_view>

namespace {

// The English stop words of the full-text index: never capitalised.
constexpr std::wstring_view kLowerCaseWords[] = {
    L"a",    L"an",   L"and",  L"are",  L"as",    L"at",    L"be",   L"but",   L"by",
    L"for",  L"if",   L"in",   L"into", L"is",    L"it",    L"no",   L"not",   L"of",
    L"on",   L"or",   L"s",    L"such", L"t",     L"that",  L"the",  L"their", L"then",
    L"there", L"these", L"they", L"this", L"to",  L"was",   L"will", L"with"};

bool StaysLowerCase(std::wstring_view word)
{
    return std::any_of(std::begin(kLowerCaseWords), std::end(kLowerCaseWords),
                       [&](std::wstring_view stop) { return EqualsNoCase(word, stop); });
}

bool IsWhiteSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f' || c == 0x00A0 ||
           c == 0x3000;
}

// Splits at blanks, trims other white space from each piece and joins what is left with single
// blanks, so a run of blanks shrinks to one. A stop word keeps its spelling even at the start of
// the text: "the lord of rings" gives "the Lord of Rings".
std::wstring CapitaliseWords(const std::wstring& text)
{
    std::wstring result;
    result.reserve(text.size());
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find(L' ', begin);
        if (end == std::wstring::npos)
            end = text.size();
        std::size_t first = begin;
        std::size_t last = end;
        while (first < last && IsWhiteSpace(text[first]))
            ++first;
        while (last > first && IsWhiteSpace(text[last - 1]))
            --last;
        if (first < last) {
            std::wstring word = text.substr(first, last - first);
            if (!StaysLowerCase(word) && IsLowerCaseLetter(word.front()))
                word.front() = ToUpperCase(word.front());
            if (!result.empty())
                result += L' ';
            result += word;
        }
        // For the last word end is the text's length, so begin passes it and the loop ends.
        begin = end + 1;
    }
    return result;
}

} // namespace

HRESULT CVQStrProcDescFromAliasImpl::Process(std::wstring& text)
{
    try {
        std::wstring result = text;
        // The extension starts at the last full stop that no blank or backslash follows.
        const std::size_t last = result.find_last_of(L". \\");
        // Cuts "report.v2.pdf" to "report.v2" but leaves "Vol. 2", where the last match is the
        // blank; ".profile" becomes empty.
        if (last != std::wstring::npos && result[last] == L'.')
            result.erase(last);
        if (m_replaceSeparators)
            std::replace_if(
                result.begin(), result.end(), [](wchar_t c) { return c == L'_' || c == L'-' || c == L'.'; }, L' ');
        if (m_capitaliseWords)
            result = CapitaliseWords(result);
        text = std::move(result);
        return S_OK;
    } catch (const CVQError& error) {
        return error.GetCode();
    }
}
