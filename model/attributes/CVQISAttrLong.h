/*
 * Instantiates the generic numeric base for a signed four-byte value; storage and null handling
 * stay in that base.
 */
#pragma once
// A signed 32-bit attribute (bit rates).

#include "model/attributes/CVQISAttrGenericFundamental.h"

class CVQISAttrLong : public CVQISAttrGenericFundamental<std::int32_t, ISATTR_LONG> {
public:
    explicit CVQISAttrLong(std::wstring name) : CVQISAttrGenericFundamental(std::move(name)) {}

    CVQISAttributePtr Clone() const override;
    bool Accept(CVQISAttrVisitor& visitor) override;
};
