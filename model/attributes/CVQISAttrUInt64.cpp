/*
 * Copies the attribute, hidden value included, and hands it to visitors as its own class.
 */
#include "model/attributes/CVQISAttrUInt64.h"

CVQISAttributePtr CVQISAttrUInt64::Clone() const
{
    auto copy = std::make_shared<CVQISAttrUInt64>(GetName());
    copy->m_value = m_value;
    copy->SetNull(IsNull());
    return copy;
}

bool CVQISAttrUInt64::Accept(CVQISAttrVisitor& visitor)
{
    return visitor.GenericVisit(*this);
}
