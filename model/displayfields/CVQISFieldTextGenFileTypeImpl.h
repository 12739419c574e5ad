#pragma once
// The item's type text (that of its driver of the highest level).

#include "model/displayfields/CVQISFieldTextStringTypeBaseImpl.h"

class CVQISFieldTextGenFileTypeImpl : public CVQISFieldTextStringTypeBaseImpl {
public:
    std::wstring GetText(const CVQISPtr& item) override;
};
