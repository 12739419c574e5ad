#pragma once
// Text from outside the program (file paths, language names) shown as a menu entry's text.

#include <string>

namespace QBUI {

// Doubles every '&', so that the text shows as it is and gives no mnemonic.
std::wstring EscapeMenuText(const std::wstring& text);

} // namespace QBUI
