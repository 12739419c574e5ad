#pragma once
// Name-like fields (file names, aliases) hold words joined by '.', '_' and '-'
// ("img_1234.jpg", "song.mp3"), which the standard analyzer keeps as one token. Their text
// is broken at those characters before it is analysed, at index and at query time alike,
// so that a word of a name finds it.
//
// The analyzer loses what a name is made of (its separators, its stop words: "a.jpg" is
// the word "jpg" to it), so every document also carries the tails of its names untouched
// but for case: the name from each word on ("img_1234.jpg", "1234.jpg", "jpg"), one term
// each in the tails field. A name typed with separators, or a pattern with '*' and '?'
// and separators, is looked up there: "a.jpg" finds the names in which "a.jpg" begins a
// word, and "img_????.jpg" the names in which a word begins a text the whole pattern
// matches. A pattern without separators ("*report*") matches words.
//
// A pattern that begins with a wildcard ("*.jpg") has no start to look up among the tails:
// every document also carries its whole name folded and written backwards ("gpj.1_gmi"),
// among which the pattern's literal end, written backwards, is a start to look up.

#include <string>
#include <vector>

namespace RKIdx {

bool IsNameField(const std::wstring& field);
// The text with every '.', '_' and '-' turned into a space.
std::wstring BreakNameText(std::wstring text);

// The field of the tails of every name field's text.
inline constexpr const wchar_t* kNameTailsField = L"IS_NAME_TAILS";
// The field of every name field's text folded and written backwards.
inline constexpr const wchar_t* kNameReversedField = L"IS_NAME_REV";
// Every document the engine writes carries this term: an index whose documents do not all
// carry it was written before the tails and the reversed names were (format 2 had the tails
// only), and is rebuilt to answer names.
inline constexpr const wchar_t* kDocFormatField = L"IS_DOC_FORMAT";
inline constexpr const wchar_t* kDocFormat = L"3";

// A character that ends a word of a name: blanks and the ASCII punctuation.
bool IsNameSeparator(wchar_t c);
// Whether the text holds a separator other than a blank or a wildcard ('*', '?'): words
// apart by blanks alone are words, and a pattern without separators describes a word (its
// words are searched as such).
bool HasNameSeparator(const std::wstring& text);
// The text folded to lower case by Unicode, as the tails are kept.
std::wstring FoldNameText(std::wstring text);
// The tails of the name, folded: the whole name and the text from each later word on; at
// most 32 (the first 16 and the last 16 of a name of more words).
std::vector<std::wstring> NameTails(const std::wstring& name);
// The name folded and written backwards, as the reversed-name field keeps it.
std::wstring ReversedNameText(const std::wstring& name);
// A typed name or pattern as the tails are searched: folded, blanks at both ends and
// leading separators dropped (a tail begins with a word); empty when nothing is left.
std::wstring NameTailQueryText(const std::wstring& text);

} // namespace RKIdx
