/*
 * Duplicates the attribute with its null state and selects the visitor overload for its class.
 */
#include "model/attributes/CVQISAttrWord.h"

CVQISAttributePtr CVQISAttrWord::Clone() const
{
    auto copy = std::make_shared<CVQISAttrWord>(GetName());
    copy->m_value = m_value;
    copy->SetNull(IsNull());
    return copy;
}

bool CVQISAttrWord::Accept(CVQISAttrVisitor& visitor)
{
    return visitor.GenericVisit(*this);
}
