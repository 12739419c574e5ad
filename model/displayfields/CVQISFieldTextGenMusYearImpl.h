#pragma once
// The music year ("MpYr"): a year of 0 means "unknown" and is the null value.

#include "model/displayfields/CVQISFieldTextGenFmtImpl.h"

class CVQISFieldTextGenMusYearImpl : public CVQISFieldTextGenFmtImpl {
public:
    CVQISFieldTextGenMusYearImpl() : CVQISFieldTextGenFmtImpl(L"MpYr") {}

    HRESULT GetValue(const CVQISPtr& item, RKAttrVariant& value) override;
};
