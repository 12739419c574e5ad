#pragma once
// What markup is read in: the names of the strings that resource elements may ask for
// (resource name -> string id, filled by the view that owns the markup; no request is
// answered while it is empty), and where those strings come from (the current UI
// language's strings unless a test sets another loader).

#include "platform/win/WinTypes.h"
#include "uifw/markup/CMarkupElement.h"
#include "uifw/markup/CMarkupResourceObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace XTPExt {

class CMarkupContext {
public:
    using StringLoader = std::function<bool(UINT id, std::wstring& text)>;

    CMarkupContext();

    std::map<std::wstring, UINT>& ResourceNames() { return m_resourceNames; }
    const std::map<std::wstring, UINT>& ResourceNames() const { return m_resourceNames; }
    void SetStringLoader(StringLoader loader) { m_loader = std::move(loader); }

    // The "GetResource" request of an element: the string whose id its ResourceId maps to,
    // into args.resource. False (args untouched) when the name is not mapped or the string
    // does not exist.
    bool GetResource(CMarkupResourceObject::CGetResourceEventArgs& args) const;

    // A page read in this context; throws CMarkupParseError.
    std::unique_ptr<CMarkupElement> Parse(const std::wstring& markup) const;

private:
    std::map<std::wstring, UINT> m_resourceNames;
    StringLoader m_loader;
};

} // namespace XTPExt
