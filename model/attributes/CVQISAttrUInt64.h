/*
 * Joins the eight-byte unsigned value type to its type code; the generic base does the rest except
 * cloning and dispatch.
 */
#pragma once
// An unsigned 64-bit attribute (sizes in bytes).

#include "model/attributes/CVQISAttrGenericFundamental.h"

class CVQISAttrUInt64 : public CVQISAttrGenericFundamental<std::uint64_t, ISATTR_UINT64> {
public:
    explicit CVQISAttrUInt64(std::wstring name) : CVQISAttrGenericFundamental(std::move(name)) {}

    CVQISAttributePtr Clone() const override;
    bool Accept(CVQISAttrVisitor& visitor) override;
};
