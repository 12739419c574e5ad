/*
 * Derives the value from the virtual GetText, so a derived generator has to supply only the text.
 */
#include "model/displayfields/CVQISFieldTextStringTypeBaseImpl.h"

HRESULT CVQISFieldTextStringTypeBaseImpl::GetValue(const CVQISPtr& item, RKAttrVariant& value)
{
    std::wstring text = GetText(item);
    if (text.empty())
        value.emplace<RKAV_NULL>();
    else
        value.emplace<RKAV_TEXT>(std::move(text));
    return S_OK;
}
