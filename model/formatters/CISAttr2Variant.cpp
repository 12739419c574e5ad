/*
 * Writes a visited attribute into the caller's VARIANT, using the unsigned type of the same width
 * as the attribute. Each visit follows the same order: refuse null, clear the target, then set
 * type and value. The target pointer is used without a check, so it must be valid for as long as
 * the visitor is used.
 */
#include "model/formatters/CISAttr2Variant.h"

#include "model/attributes/ISAttributes.h"

bool CISAttr2Variant::Visit(CVQISAttrString& attr)
{
    if (attr.IsNull())
        return false;
    // Clearing comes after the null test, so a refused value leaves the target alone, and before
    // the write, so that the old content is released while its type is still known.
    VariantClear(m_target);
    m_target->bstrVal = attr.GetValueRef();
    m_target->vt = VT_BSTR;
    return true;
}

bool CISAttr2Variant::Visit(CVQISAttrByte& attr)
{
    if (attr.IsNull())
        return false;
    VariantClear(m_target);
    m_target->vt = VT_UI1;
    m_target->bVal = attr.GetValue();
    return true;
}

bool CISAttr2Variant::Visit(CVQISAttrWord& attr)
{
    if (attr.IsNull())
        return false;
    VariantClear(m_target);
    m_target->vt = VT_UI2;
    m_target->uiVal = attr.GetValue();
    return true;
}

bool CISAttr2Variant::Visit(CVQISAttrDword& attr)
{
    if (attr.IsNull())
        return false;
    VariantClear(m_target);
    m_target->vt = VT_UI4;
    m_target->ulVal = attr.GetValue();
    return true;
}

bool CISAttr2Variant::Visit(CVQISAttrUInt64& attr)
{
    if (attr.IsNull())
        return false;
    VariantClear(m_target);
    m_target->vt = VT_UI8;
    m_target->ullVal = attr.GetValue();
    return true;
}
