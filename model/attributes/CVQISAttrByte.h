/*
 * Binds the generic numeric base to one unsigned byte and adds the two methods that need the
 * concrete class.
 */
#pragma once
// An unsigned 8-bit attribute.

#include "model/attributes/CVQISAttrGenericFundamental.h"

class CVQISAttrByte : public CVQISAttrGenericFundamental<std::uint8_t, ISATTR_BYTE> {
public:
    explicit CVQISAttrByte(std::wstring name) : CVQISAttrGenericFundamental(std::move(name)) {}

    CVQISAttributePtr Clone() const override;
    bool Accept(CVQISAttrVisitor& visitor) override;
};
