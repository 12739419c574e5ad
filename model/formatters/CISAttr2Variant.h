#pragma once
// Fills a caller-owned VARIANT from an attribute value (for the full-text document
// reader). Only texts and unsigned integers have a VARIANT form; for every other class,
// and for a null value, the VARIANT is left as it was and the visit answers false.

#include "model/attributes/CVQISAttrDefaultVisitor.h"

#include "platform/win/Variant.h"

class CISAttr2Variant : public CVQISAttrDefaultVisitor {
public:
    explicit CISAttr2Variant(VARIANT* target) : m_target(target) {}

    using CVQISAttrDefaultVisitor::Visit;
    bool Visit(CVQISAttrString& attr) override;
    bool Visit(CVQISAttrByte& attr) override;
    bool Visit(CVQISAttrWord& attr) override;
    bool Visit(CVQISAttrDword& attr) override;
    bool Visit(CVQISAttrUInt64& attr) override;

private:
    VARIANT* m_target;
};
