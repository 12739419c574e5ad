#pragma once
// The base of attribute visitors that handle only some classes: every visit answers
// false (nothing to do). A visitor overrides the classes it handles and brings the rest
// into scope with "using CVQISAttrDefaultVisitor::Visit;".

#include "model/attributes/CVQISAttrVisitor.h"

class CVQISAttrDefaultVisitor : public CVQISAttrVisitor {
public:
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
};
