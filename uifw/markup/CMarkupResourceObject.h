#pragma once
// The base of markup elements whose content is markup text fetched by name when the page is
// read: the element's "ResourceId" names the text, "ResourceType" says what kind it is. The
// element shows its content as its only child; a derived element says where the content is
// kept (_GetContent); the base has none and says so.

#include "uifw/markup/CMarkupElement.h"

namespace XTPExt {

class CMarkupResourceObject : public CMarkupElement {
public:
    // What the "GetResource" request of an element carries: the element that asks and the
    // text the answering handler fills (empty: nothing found).
    struct CGetResourceEventArgs {
        const CMarkupResourceObject* source = nullptr;
        std::wstring resource;
    };

    explicit CMarkupResourceObject(std::wstring tag);

    std::wstring GetResourceId() const { return GetAttr(L"ResourceId"); }
    std::wstring GetResourceType() const { return GetAttr(L"ResourceType"); }

    // The element shown as the only child, or null; throws CMarkupException in this base.
    virtual CMarkupElement* _GetContent() const;
};

} // namespace XTPExt
