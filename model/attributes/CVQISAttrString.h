#pragma once
// A text attribute. Its raw data is the UTF-8 form including the terminating zero
// byte (one zero byte for an empty text). The UTF-8 form is computed at most once per
// value and kept, because saving a catalogue asks every attribute for its size and
// then for its bytes.

#include "model/attributes/CVQISAttribute.h"

#include <string>

class CVQISAttrString : public CVQISAttribute {
public:
    explicit CVQISAttrString(std::wstring name) : CVQISAttribute(std::move(name)) {}

    std::uint32_t GetType() const override { return ISATTR_STRING; }
    std::uint32_t GetDataSize() const override;
    const std::uint8_t* GetData() const override;
    CVQISAttributePtr Clone() const override;
    bool Accept(CVQISAttrVisitor& visitor) override;

    std::wstring GetValue() const { return m_value; }
    // The value without a copy, for readers that only look.
    const std::wstring& GetValueRef() const { return m_value; }
    void SetValue(std::wstring value);
    // Takes a UTF-8 run as stored (normally ending with its terminating zero byte,
    // which is not part of the text). An empty run keeps the previous text.
    void SetUTF8(const std::uint8_t* bytes, std::uint32_t length);

private:
    enum : unsigned { kSizeValid = 1u, kBytesValid = 2u };
    void FillCache() const;
    void DropCache() { m_cacheState = 0; }

    std::wstring m_value;
    mutable std::string m_utf8;
    mutable std::uint32_t m_utf8Size = 0;
    mutable unsigned m_cacheState = 0;
};
