/*
 * Copies text for menu captions, turning "R&D" into "R&&D", which shows as "R&D".
 */
#include "app/shell/menus/VQMenuText.h"

namespace QBUI {

std::wstring EscapeMenuText(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        out += c;
        if (c == L'&')
            out += L'&';
    }
    return out;
}

} // namespace QBUI
