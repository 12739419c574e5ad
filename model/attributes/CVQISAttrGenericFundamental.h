/*
 * Holds one arithmetic value and exposes its memory directly as the raw data, with no conversion
 * or buffer. Derived classes pick the value type and type code, then add Clone and Accept.
 */
#pragma once
// Base of the fixed-size numeric attributes: the raw data is the value's own bytes.

#include "model/attributes/CVQISAttribute.h"

#include <bit>
#include <cstdint>
#include <type_traits>

static_assert(std::endian::native == std::endian::little,
              "attribute raw data is stored little-endian and read in place");

template <typename T, std::uint32_t TypeCode>
class CVQISAttrGenericFundamental : public CVQISAttribute {
    static_assert(std::is_arithmetic_v<T>);

public:
    using ValueType = T;
    static constexpr std::uint32_t kTypeCode = TypeCode;

    explicit CVQISAttrGenericFundamental(std::wstring name) : CVQISAttribute(std::move(name)) {}

    std::uint32_t GetType() const override { return TypeCode; }
    std::uint32_t GetDataSize() const override { return IsNull() ? 0u : static_cast<std::uint32_t>(sizeof(T)); }
    const std::uint8_t* GetData() const override
    {
        // Points into the object itself, so a later SetValue changes the bytes seen through it.
        return IsNull() ? nullptr : reinterpret_cast<const std::uint8_t*>(&m_value);
    }

    T GetValue() const { return m_value; }
    void SetValue(T value)
    {
        m_value = value;
        SetNull(false);
    }

protected:
    // Starts at zero and non-null; derived Clone methods write it directly, bypassing SetValue.
    T m_value{};
};
