/*
 * Supplies the generic numeric base with its value type and code, leaving only cloning and visitor
 * dispatch to define.
 */
#pragma once
// A 64-bit floating-point attribute.

#include "model/attributes/CVQISAttrGenericFundamental.h"

class CVQISAttrDouble : public CVQISAttrGenericFundamental<double, ISATTR_DOUBLE> {
public:
    explicit CVQISAttrDouble(std::wstring name) : CVQISAttrGenericFundamental(std::move(name)) {}

    CVQISAttributePtr Clone() const override;
    bool Accept(CVQISAttrVisitor& visitor) override;
};
