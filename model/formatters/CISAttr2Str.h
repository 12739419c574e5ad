#pragma once
// Turns an attribute value into its plain display text. Null values are the caller's
// concern (ISAttrToText): the visit formats whatever value the attribute holds.

#include "model/attributes/CVQISAttrDefaultVisitor.h"

#include <string>

class CISAttr2Str : public CVQISAttrDefaultVisitor {
public:
    std::wstring GetText() const { return m_text; }

    using CVQISAttrDefaultVisitor::Visit;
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
    std::wstring m_text;
};
