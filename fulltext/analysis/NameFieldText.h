#pragma once
// Name-like fields (file names, aliases) hold words joined by '.', '_' and '-'
// ("img_1234.jpg", "song.mp3"), which the standard analyzer keeps as one token. Their text
// is broken at those characters before it is analysed, at index and at query time alike,
// so that a word of a name finds it.

#include <string>

namespace RKIdx {

bool IsNameField(const std::wstring& field);
// The text with every '.', '_' and '-' turned into a space.
std::wstring BreakNameText(std::wstring text);

} // namespace RKIdx
