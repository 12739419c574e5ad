#pragma once
// Text put into HTML or rich text: & < > " ' become entities, so that a catalogue text is
// always shown as it is and never read as markup, also inside a quoted attribute.

#include <string>
#include <string_view>

std::wstring EscapeHtmlText(std::wstring_view text);
