/*
 * Clones value and null flag separately, and dispatches visitors by the concrete class.
 */
#include "model/attributes/CVQISAttrLong.h"

CVQISAttributePtr CVQISAttrLong::Clone() const
{
    auto copy = std::make_shared<CVQISAttrLong>(GetName());
    copy->m_value = m_value;
    copy->SetNull(IsNull());
    return copy;
}

bool CVQISAttrLong::Accept(CVQISAttrVisitor& visitor)
{
    return visitor.GenericVisit(*this);
}
