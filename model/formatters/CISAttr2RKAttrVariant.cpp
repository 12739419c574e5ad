/*
 * Moves an attribute's value into the matching alternative of the caller's variant. Accept on the
 * attribute leads to the Visit for its class; the text visit writes the target itself, while the
 * others go through Assign. Null is tested before the target is touched, which is what keeps the
 * old content on a false answer.
 */
#include "model/formatters/CISAttr2RKAttrVariant.h"

#include "model/attributes/ISAttributes.h"

template <std::size_t Index, typename TAttr>
bool CISAttr2RKAttrVariant::Assign(const TAttr& attr)
{
    if (attr.IsNull())
        return false;
    // The alternative is chosen by position, so Index must fit the attribute's class; a wrong but
    // convertible one would still compile.
    m_target->template emplace<Index>(attr.GetValue());
    return true;
}

bool CISAttr2RKAttrVariant::Visit(CVQISAttrString& attr)
{
    if (attr.IsNull())
        return false;
    // std::get throws unless the text alternative is the active one, hence the test.
    if (m_target->index() == RKAV_TEXT)
        std::get<RKAV_TEXT>(*m_target) = attr.GetValueRef(); // reuses the text's buffer
    else
        m_target->emplace<RKAV_TEXT>(attr.GetValueRef());
    return true;
}

bool CISAttr2RKAttrVariant::Visit(CVQISAttrDate& attr)
{
    return Assign<RKAV_TIME>(attr);
}

bool CISAttr2RKAttrVariant::Visit(CVQISAttrDouble& attr)
{
    return Assign<RKAV_DOUBLE>(attr);
}

bool CISAttr2RKAttrVariant::Visit(CVQISAttrByte& attr)
{
    return Assign<RKAV_UINT8>(attr);
}

bool CISAttr2RKAttrVariant::Visit(CVQISAttrWord& attr)
{
    return Assign<RKAV_UINT16>(attr);
}

bool CISAttr2RKAttrVariant::Visit(CVQISAttrDword& attr)
{
    return Assign<RKAV_UINT32>(attr);
}

bool CISAttr2RKAttrVariant::Visit(CVQISAttrUInt64& attr)
{
    return Assign<RKAV_UINT64>(attr);
}
