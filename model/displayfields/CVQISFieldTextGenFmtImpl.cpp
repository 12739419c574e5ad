/*
 * Reads the attribute's text and its value through separate helpers, so the value keeps its own
 * type.
 */
#include "model/displayfields/CVQISFieldTextGenFmtImpl.h"

#include "model/helpers/ISAttrHelpers.h"

std::wstring CVQISFieldTextGenFmtImpl::GetText(const CVQISPtr& item) { return GetISAttrText(item, m_attrName); }

HRESULT CVQISFieldTextGenFmtImpl::GetValue(const CVQISPtr& item, RKAttrVariant& value)
{
    return GetISAttrRKVariant(item, m_attrName, value);
}
