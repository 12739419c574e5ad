/*
 * Supplies the UI kind and a content accessor that throws, so a derived class lacking an override
 * fails when it is called.
 */
#include "uifw/markup/CMarkupResourceObject.h"

#include "uifw/markup/CMarkupException.h"

namespace XTPExt {

CMarkupResourceObject::CMarkupResourceObject(std::wstring tag) : CMarkupElement(std::move(tag), Kind::UI)
{
}

CMarkupElement* CMarkupResourceObject::_GetContent() const
{
    throw CMarkupException(L"method CMarkupResourceObject::_GetContent() should be implemented in a derived class");
}

} // namespace XTPExt
