#pragma once
// Clicks on named markup elements: a handler per element name, registered by the view that
// owns the markup. A click on an element without a name, or whose name has no handler, does
// nothing and answers 0; otherwise the handler's result is the answer.

#include "uifw/markup/CMarkupElement.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace XTPExt {

class CMarkupClickRouter {
public:
    using Handler = std::function<int()>;

    CMarkupClickRouter();
    // A later handler for the same name replaces the earlier one.
    void AddClickHandler(const std::wstring& name, Handler handler);
    bool HasHandler(const std::wstring& name) const;
    int OnClick(const CMarkupElement& element) const;
    int OnClick(const std::wstring& name) const;

private:
    std::unordered_map<std::wstring, Handler> m_handlers;
};

} // namespace XTPExt
