#pragma once
// String helpers used by every layer: UTF-8 conversions, joining, tokenizing, wildcard
// lists and the case-insensitive ordering of the program's string sets and maps.
// BSTR is std::wstring on this platform, so the BSTR helpers answer wide strings.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// UTF-8 bytes that the text needs (no terminator); with a buffer, also writes them,
// at most bufferSize bytes. Byte escapes become the bytes they stand for, other lone
// surrogates U+FFFD (qbwin::WideToUtf8).
std::size_t WideToUTF8(std::wstring_view text, char* buffer = nullptr, std::size_t bufferSize = 0);

// Bytes of the text as UTF-16 with its terminator: (UTF-16 units + 1) * 2.
std::size_t GetStringByteSize(std::wstring_view text);

// Wide text from byteCount bytes of UTF-8. A zero or negative count gives that count
// back and leaves out untouched; otherwise answers the number of characters made.
int UTF8ToBSTR(const char* utf8, int byteCount, std::wstring& out);
// The same for terminated UTF-8 text (nullptr gives an empty string).
std::wstring UTF8ZToBSTR(const char* utf8);
// UTF-8 of the whole text, embedded NULs included.
std::string BSTRToUTF8(const std::wstring& text);
std::string WideToUTF8String(std::wstring_view text);

// Concatenates entries of an array ended by a null entry, the separator (may be null)
// between entries.
std::wstring JoinStrings(const wchar_t* const* entries, const wchar_t* separator = nullptr);
std::wstring JoinStringVector(const std::vector<std::wstring>& entries, std::wstring_view separator = {});
std::wstring JoinInt64Array(const std::int64_t* ids, std::size_t count, std::wstring_view separator = {});
std::wstring JoinInt64Set(const std::set<std::int64_t>& ids, std::wstring_view separator = {});

// Empties tokens, then appends the tokens of text split at any of delimiters; empty
// tokens (also those that trimming empties) are skipped.
void TokenizeToVector(std::wstring_view text, std::wstring_view delimiters, std::vector<std::wstring>& tokens,
                      bool trim = true);
// The same into a vector kept sorted (plain code-point order) without duplicates.
void TokenizeToSortedSet(std::wstring_view text, std::wstring_view delimiters, std::vector<std::wstring>& tokens,
                         bool trim = true);
// Inserts value at its place in a sorted vector unless it is there; true when inserted.
bool InsertSortedUniqueString(std::vector<std::wstring>& sorted, const std::wstring& value);

// Empties out, then appends each string of a list of terminated strings ended by an
// empty string ("a\0b\0\0").
void MultiSzToVector(const wchar_t* multiSz, std::vector<std::wstring>& out);

// True when name matches any pattern of a list separated by blanks or commas. Patterns
// use * and ?, compare without case, and "*.*" matches every name (as the shell's does).
bool StrMatchesSpecList(std::wstring_view name, std::wstring_view specList);
bool StrMatchesSpec(std::wstring_view name, std::wstring_view pattern);

// Case folding that does not depend on the process locale (which the language switch
// changes): simple Unicode lower-case mapping.
wchar_t FoldCase(wchar_t c);
// Whether the character is a lower-case letter, and its upper-case form (the character
// itself when it has none); by Unicode, whatever locale the process has set.
bool IsLowerCaseLetter(wchar_t c);
wchar_t ToUpperCase(wchar_t c);
// <0, 0, >0 comparing the case-folded texts.
int CompareNoCase(std::wstring_view a, std::wstring_view b);
bool EqualsNoCase(std::wstring_view a, std::wstring_view b);

// The comparator of the program's sorted string sets and maps.
struct CStringLessNoCase {
    bool operator()(std::wstring_view a, std::wstring_view b) const { return CompareNoCase(a, b) < 0; }
};

// toBackslash true: every "/" becomes "\"; false: every "\" becomes "/".
void ConvertSlashes(std::wstring& text, bool toBackslash);
