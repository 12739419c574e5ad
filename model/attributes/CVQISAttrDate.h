#pragma once
// A time stamp attribute: seconds since 1970-01-01 00:00 UTC, signed 64-bit.

#include "model/attributes/CVQISAttrGenericFundamental.h"

class CVQISAttrDate : public CVQISAttrGenericFundamental<std::int64_t, ISATTR_DATE> {
public:
    explicit CVQISAttrDate(std::wstring name) : CVQISAttrGenericFundamental(std::move(name)) {}

    CVQISAttributePtr Clone() const override;
    bool Accept(CVQISAttrVisitor& visitor) override;
};
