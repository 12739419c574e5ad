#pragma once
// Fills a caller-owned tagged value from an attribute value (for the comparers of the
// display fields). Longs, booleans and BLOBs have no tagged form; for them, and for a
// null value, the target is left as it was and the visit answers false.

#include "model/attributes/CVQISAttrDefaultVisitor.h"
#include "model/attributes/RKAttrVariant.h"

class CISAttr2RKAttrVariant : public CVQISAttrDefaultVisitor {
public:
    explicit CISAttr2RKAttrVariant(RKAttrVariant* target) : m_target(target) {}

    using CVQISAttrDefaultVisitor::Visit;
    bool Visit(CVQISAttrString& attr) override;
    bool Visit(CVQISAttrDate& attr) override;
    bool Visit(CVQISAttrDouble& attr) override;
    bool Visit(CVQISAttrByte& attr) override;
    bool Visit(CVQISAttrWord& attr) override;
    bool Visit(CVQISAttrDword& attr) override;
    bool Visit(CVQISAttrUInt64& attr) override;

private:
    template <std::size_t Index, typename TAttr>
    bool Assign(const TAttr& attr);

    RKAttrVariant* m_target;
};
