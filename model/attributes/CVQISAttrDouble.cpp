/*
 * Clones the attribute and dispatches it by its concrete class.
 */
#include "model/attributes/CVQISAttrDouble.h"

CVQISAttributePtr CVQISAttrDouble::Clone() const
{
    auto copy = std::make_shared<CVQISAttrDouble>(GetName());
    // The value is copied even while null, so clearing the clone's flag shows it.
    copy->m_value = m_value;
    copy->SetNull(IsNull());
    return copy;
}

bool CVQISAttrDouble::Accept(CVQISAttrVisitor& visitor)
{
    return visitor.GenericVisit(*this);
}
