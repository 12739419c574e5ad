/*
 * Answers resource requests in two steps, name to string id and id to text, and gives each parse
 * its own builder.
 */
#include "uifw/markup/CMarkupContext.h"

#include "uifw/markup/CMarkupBuilder.h"
#include "uifw/resources/VQResourceManager.h"

namespace XTPExt {

CMarkupContext::CMarkupContext() : m_loader([](UINT id, std::wstring& text) { return LoadUIString(id, text); })
{
}

bool CMarkupContext::GetResource(CMarkupResourceObject::CGetResourceEventArgs& args) const
{
    if (!args.source || m_resourceNames.empty())
        return false;
    const auto it = m_resourceNames.find(args.source->GetResourceId());
    // SetStringLoader accepts an empty function, and calling one would throw
    // std::bad_function_call.
    if (it == m_resourceNames.end() || !m_loader)
        return false;
    // Loading into a local keeps args untouched if the loader fails.
    std::wstring text;
    if (!m_loader(it->second, text))
        return false;
    args.resource = std::move(text);
    return true;
}

std::unique_ptr<CMarkupElement> CMarkupContext::Parse(const std::wstring& markup) const
{
    return CMarkupBuilder(*this).Build(markup);
}

} // namespace XTPExt
