/*
 * Converts the message to UTF-8 once, so what() returns stored text.
 */
#include "uifw/markup/CMarkupException.h"

#include "platform/win/StrConv.h"

namespace XTPExt {

CMarkupException::CMarkupException(std::wstring text) : m_text(std::move(text)), m_what(qbwin::WideToUtf8(m_text))
{
}

} // namespace XTPExt
