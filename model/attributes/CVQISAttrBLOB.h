#pragma once
// A block of bytes with a 32-bit length (serialised category lists, origin records).

#include "model/attributes/CVQISAttribute.h"

#include <memory>
#include <vector>

class CVQISAttrBLOB : public CVQISAttribute {
public:
    explicit CVQISAttrBLOB(std::wstring name) : CVQISAttribute(std::move(name)) {}

    std::uint32_t GetType() const override { return ISATTR_BLOB; }
    std::uint32_t GetDataSize() const override { return IsNull() ? 0u : m_length; }
    const std::uint8_t* GetData() const override { return IsNull() ? nullptr : m_data.get(); }
    CVQISAttributePtr Clone() const override;
    bool Accept(CVQISAttrVisitor& visitor) override;

    // Copies the bytes into a fresh array; the previous array is freed only once the
    // copy succeeded.
    void SetData(const std::uint8_t* bytes, std::uint32_t length);
    // Fills a caller-owned buffer with a copy of the bytes (the whole array, null or not).
    void CopyData(std::vector<std::uint8_t>& buffer) const;

private:
    std::unique_ptr<std::uint8_t[]> m_data;
    std::uint32_t m_length = 0;
};
