#pragma once
// An unsigned 32-bit attribute (durations in seconds, checksums).

#include "model/attributes/CVQISAttrGenericFundamental.h"

class CVQISAttrDword : public CVQISAttrGenericFundamental<std::uint32_t, ISATTR_DWORD> {
public:
    explicit CVQISAttrDword(std::wstring name) : CVQISAttrGenericFundamental(std::move(name)) {}

    CVQISAttributePtr Clone() const override;
    bool Accept(CVQISAttrVisitor& visitor) override;
};
