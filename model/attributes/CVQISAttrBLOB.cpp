/*
 * Keeps an owned byte array, replaced as a whole by each write and copied in full by each clone.
 */
#include "model/attributes/CVQISAttrBLOB.h"

#include <cstring>

CVQISAttributePtr CVQISAttrBLOB::Clone() const
{
    auto copy = std::make_shared<CVQISAttrBLOB>(GetName());
    if (!IsNull())
        copy->SetData(m_data.get(), m_length);
    // Comes last because SetData clears the null flag; a null source's hidden bytes are not
    // copied.
    copy->SetNull(IsNull());
    return copy;
}

bool CVQISAttrBLOB::Accept(CVQISAttrVisitor& visitor)
{
    return visitor.GenericVisit(*this);
}

void CVQISAttrBLOB::SetData(const std::uint8_t* bytes, std::uint32_t length)
{
    // The array starts zeroed, so null bytes with a length of 4 store four zeros.
    auto fresh = std::make_unique<std::uint8_t[]>(length);
    if (length > 0 && bytes)
        std::memcpy(fresh.get(), bytes, length);
    m_data = std::move(fresh);
    m_length = length;
    SetNull(false);
}

void CVQISAttrBLOB::CopyData(std::vector<std::uint8_t>& buffer) const
{
    buffer.assign(m_data.get(), m_data.get() + (m_data ? m_length : 0));
}
