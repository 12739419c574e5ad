/*
 * Stores, clones and dispatches a one-byte flag.
 */
#include "model/attributes/CVQISAttrBoolean.h"

CVQISAttributePtr CVQISAttrBoolean::Clone() const
{
    auto copy = std::make_shared<CVQISAttrBoolean>(GetName());
    // A clone holds only 0 or 1: a raw byte of 5 becomes 1, so its raw data can differ from the
    // source's.
    copy->m_value = m_value != 0 ? 1 : 0;
    copy->SetNull(IsNull());
    return copy;
}

bool CVQISAttrBoolean::Accept(CVQISAttrVisitor& visitor)
{
    return visitor.GenericVisit(*this);
}

void CVQISAttrBoolean::SetValue(bool value)
{
    m_value = value ? 1 : 0;
    SetNull(false);
}

void CVQISAttrBoolean::SetRawByte(std::uint8_t byte)
{
    m_value = byte;
    SetNull(false);
}
