#pragma once
// A yes/no attribute kept as one byte: 0 is false, any other byte (as read from a
// stored block) is true; SetValue stores 1 or 0.

#include "model/attributes/CVQISAttribute.h"

class CVQISAttrBoolean : public CVQISAttribute {
public:
    explicit CVQISAttrBoolean(std::wstring name) : CVQISAttribute(std::move(name)) {}

    std::uint32_t GetType() const override { return ISATTR_BOOLEAN; }
    std::uint32_t GetDataSize() const override { return IsNull() ? 0u : 1u; }
    const std::uint8_t* GetData() const override { return IsNull() ? nullptr : &m_value; }
    CVQISAttributePtr Clone() const override;
    bool Accept(CVQISAttrVisitor& visitor) override;

    bool GetValue() const { return m_value != 0; }
    void SetValue(bool value);
    // The stored byte as it is, for reads from raw data.
    void SetRawByte(std::uint8_t byte);

private:
    std::uint8_t m_value = 0;
};
