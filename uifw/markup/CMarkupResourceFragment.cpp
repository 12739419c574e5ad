/*
 * Keeps the content as the first child, so FindByName reaches it too.
 */
#include "uifw/markup/CMarkupResourceFragment.h"

namespace XTPExt {

CMarkupResourceFragment::CMarkupResourceFragment() : CMarkupResourceObject(L"ResourceFragment")
{
}

CMarkupElement* CMarkupResourceFragment::_GetContent() const
{
    return GetChildren().empty() ? nullptr : GetChildren().front().get();
}

void CMarkupResourceFragment::SetContent(std::unique_ptr<CMarkupElement> content)
{
    // Appends without replacing: after a second call _GetContent would still return the first.
    AppendChild(std::move(content));
}

} // namespace XTPExt
