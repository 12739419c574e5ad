/*
 * Clones the attribute, null flag included, and dispatches it to the visitor's overload for this
 * class.
 */
#include "model/attributes/CVQISAttrDate.h"

CVQISAttributePtr CVQISAttrDate::Clone() const
{
    auto copy = std::make_shared<CVQISAttrDate>(GetName());
    copy->m_value = m_value;
    copy->SetNull(IsNull());
    return copy;
}

bool CVQISAttrDate::Accept(CVQISAttrVisitor& visitor)
{
    return visitor.GenericVisit(*this);
}
