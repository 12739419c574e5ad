#pragma once
// Plain text inside markup. Text that the program did not write itself (a server's reply, a
// file or volume name, a user's entry) goes into markup only through EscapeText, so that it
// always reads as the characters it holds and never as elements.

#include <string>

namespace VQMarkup {

// The text as markup character data: "&", "<", ">", "'" and '"' as entities, and every
// character that markup does not allow (control characters other than tab, line feed and
// carriage return, surrogates, U+FFFE, U+FFFF) as U+FFFD, so that the result always reads.
std::wstring EscapeText(const std::wstring& text);

} // namespace VQMarkup
