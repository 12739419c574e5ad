#pragma once
// An unsigned 16-bit attribute (track numbers, years, icon indexes, image sizes).

#include "model/attributes/CVQISAttrGenericFundamental.h"

class CVQISAttrWord : public CVQISAttrGenericFundamental<std::uint16_t, ISATTR_WORD> {
public:
    explicit CVQISAttrWord(std::wstring name) : CVQISAttrGenericFundamental(std::move(name)) {}

    CVQISAttributePtr Clone() const override;
    bool Accept(CVQISAttrVisitor& visitor) override;
};
