/*
 * Keeps one callable per element name and runs it on a click, with both OnClick overloads meeting
 * in the string lookup.
 */
#include "uifw/markup/CMarkupClickRouter.h"

namespace XTPExt {

// 17 is only a minimum starting bucket count; the map grows past it.
CMarkupClickRouter::CMarkupClickRouter() : m_handlers(17)
{
}

void CMarkupClickRouter::AddClickHandler(const std::wstring& name, Handler handler)
{
    m_handlers[name] = std::move(handler);
}

bool CMarkupClickRouter::HasHandler(const std::wstring& name) const
{
    const auto it = m_handlers.find(name);
    // A name registered with an empty std::function counts as unhandled, matching OnClick's test.
    return it != m_handlers.end() && it->second;
}

int CMarkupClickRouter::OnClick(const CMarkupElement& element) const
{
    return OnClick(element.GetName());
}

int CMarkupClickRouter::OnClick(const std::wstring& name) const
{
    if (name.empty())
        return 0;
    const auto it = m_handlers.find(name);
    if (it == m_handlers.end() || !it->second)
        return 0;
    // A copy: the handler may register another under its own name.
    const Handler handler = it->second;
    return handler();
}

} // namespace XTPExt
