#pragma once
// The item class of the catalogue's items module: the only class the module creates and
// the only one it accepts as a child.

#include "model/item/CVQISImpl.h"

class CVQISImplEx : public CVQISImpl {
public:
    CVQISImplEx() = default;
    ~CVQISImplEx() override;
    int GetClassKind() const override { return kClassKindImplEx; }
};

using CVQISImplExPtr = std::shared_ptr<CVQISImplEx>;

// The module's item class behind item, when (and only when) it is one.
bool AsISImplEx(const CVQISPtr& item, CVQISImplExPtr& out);
