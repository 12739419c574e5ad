/*
 * Clones the attribute and passes it to visitors under its concrete class.
 */
#include "model/attributes/CVQISAttrByte.h"

CVQISAttributePtr CVQISAttrByte::Clone() const
{
    auto copy = std::make_shared<CVQISAttrByte>(GetName());
    // Copied directly, so a value hidden by null survives.
    copy->m_value = m_value;
    copy->SetNull(IsNull());
    return copy;
}

bool CVQISAttrByte::Accept(CVQISAttrVisitor& visitor)
{
    return visitor.GenericVisit(*this);
}
