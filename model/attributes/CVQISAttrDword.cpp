/*
 * Makes independent copies of the attribute and routes visitors to the overload for its class.
 */
#include "model/attributes/CVQISAttrDword.h"

CVQISAttributePtr CVQISAttrDword::Clone() const
{
    auto copy = std::make_shared<CVQISAttrDword>(GetName());
    copy->m_value = m_value;
    copy->SetNull(IsNull());
    return copy;
}

bool CVQISAttrDword::Accept(CVQISAttrVisitor& visitor)
{
    return visitor.GenericVisit(*this);
}
