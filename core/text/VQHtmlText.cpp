/*
 * Builds the escaped copy in a single pass over the input, so the ampersand of an entity just
 * written is not escaped a second time.
 */
#include "core/text/VQHtmlText.h"

std::wstring EscapeHtmlText(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (const wchar_t c : text) {
        switch (c) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'"': out += L"&quot;"; break;
        case L'\'': out += L"&#39;"; break;
        default: out += c; break;
        }
    }
    return out;
}
