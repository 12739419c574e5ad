/*
 * Converts a visited attribute to text and keeps it in m_text until GetText is called. Each visit
 * replaces the text of the one before, so one object can serve several attributes in turn. The
 * return value tells whether there is a text to use.
 */
#include "model/formatters/CISAttr2Str.h"

#include "model/formatters/ISAttrConvert.h"
#include "model/attributes/ISAttributes.h"

#include "core/text/VQFormatHelpers.h"
#include "core/formatters/VQPropFormatters.h"

bool CISAttr2Str::Visit(CVQISAttrString& attr)
{
    m_text = attr.GetValueRef();
    return true;
}

bool CISAttr2Str::Visit(CVQISAttrLong& attr)
{
    m_text = FormatInt64(attr.GetValue());
    // An empty result counts as no text, and ISAttrToText then returns an empty string.
    return !m_text.empty();
}

bool CISAttr2Str::Visit(CVQISAttrDate& attr)
{
    m_text = FormatUnixTimeShort(attr.GetValue());
    // True even when the text is empty, as it is for a time of 0 or one out of range.
    return true;
}

bool CISAttr2Str::Visit(CVQISAttrDouble& attr)
{
    m_text = FormatDouble2(attr.GetValue());
    return !m_text.empty();
}

bool CISAttr2Str::Visit(CVQISAttrByte& attr)
{
    m_text = Int64ToString(attr.GetValue());
    return !m_text.empty();
}

bool CISAttr2Str::Visit(CVQISAttrWord& attr)
{
    m_text = Int64ToString(attr.GetValue());
    return !m_text.empty();
}

bool CISAttr2Str::Visit(CVQISAttrDword& attr)
{
    m_text = Int64ToString(attr.GetValue());
    return !m_text.empty();
}

bool CISAttr2Str::Visit(CVQISAttrUInt64& attr)
{
    m_text = Int64ToString(attr.GetValue());
    return !m_text.empty();
}

bool CISAttr2Str::Visit(CVQISAttrBoolean& attr)
{
    m_text = MLHlpr::CPropFormatterBoolImpl().Format(attr.GetValue());
    return true;
}

bool CISAttr2Str::Visit(CVQISAttrBLOB&)
{
    // Drops the text of an earlier visit, which GetText would otherwise still return.
    m_text.clear();
    return false;
}
