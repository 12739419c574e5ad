/*
 * Makes foreign text fit for markup in a single pass over its characters. Each one is replaced on
 * its own and no output is read again, so "&lt;" becomes "&amp;lt;" and reads back as typed.
 */
#include "uifw/markup/VQMarkupText.h"

#include "uifw/markup/CMarkupXmlReader.h"

namespace VQMarkup {

std::wstring EscapeText(const std::wstring& text)
{
    static constexpr struct {
        wchar_t c;
        const wchar_t* entity;
    } kEntities[] = {{L'&', L"&amp;"}, {L'<', L"&lt;"}, {L'>', L"&gt;"}, {L'\'', L"&apos;"}, {L'"', L"&quot;"}};
    std::wstring out;
    // An eighth of spare room covers a few entities without another allocation.
    out.reserve(text.size() + text.size() / 8);
    for (wchar_t c : text) {
        const wchar_t* entity = nullptr;
        for (const auto& e : kEntities)
            entity = e.c == c ? e.entity : entity;
        if (entity)
            out += entity;
        else
            out += XTPExt::CMarkupXmlReader::IsAllowedChar(c) ? c : L'\xFFFD';
    }
    return out;
}

} // namespace VQMarkup
