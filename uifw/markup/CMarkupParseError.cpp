/*
 * Pairs a message with its line and formats both once, at construction.
 */
#include "uifw/markup/CMarkupParseError.h"

#include "platform/win/StrConv.h"

namespace XTPExt {

// m_what is declared last, so GetDescription reads members already set.
CMarkupParseError::CMarkupParseError(std::wstring text, int line)
    : m_text(std::move(text)), m_line(line), m_what(qbwin::WideToUtf8(GetDescription()))
{
}

std::wstring CMarkupParseError::GetDescription() const
{
    if (m_line <= 0)
        return m_text;
    return L"Line " + std::to_wstring(m_line) + L": " + m_text;
}

} // namespace XTPExt
