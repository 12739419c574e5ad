#pragma once
// Fills a caller-owned VARIANT from an attribute value (for the full-text document
// reader). Only texts and unsigned integers have a VARIANT form; for every other class,
// and for a null value, the VARIANT is left as it was and the visit answers false.

#include "model/attributes/CVQISAttrVisitor.h"

#include "platform/win/Variant.h"

class CISAttr2Variant : public CVQISAttrVisitor {
public:
    explicit CISAttr2Variant(VARIANT* target) : m_target(target) {}

    bool Visit(CVQISAttribute& attr) override;
    bool Visit(CVQISAttrString& attr) override;
    bool Visit(CVQISAttrLong& attr) override;
    bool Visit(CVQISAttrDate& attr) override;
    bool Visit(CVQISAttrDouble& attr) override;
    bool Visit(CVQISAttrByte& attr) override;
    bool Visit(CVQISAttrWord& attr) override;
    bool Visit(CVQISAttrDword& attr) override;
    bool Visit(CVQISAttrUInt64& attr) override;
    bool Visit(CVQISAttrBoolean& attr) override;
    bool Visit(CVQISAttrBLOB& attr) override;

private:
    VARIANT* m_target;
};
