#pragma once
// The base of the generators whose value is their text: an empty text is the null value,
// any other the text value.

#include "model/displayfields/CVQISFieldTextGenI.h"

class CVQISFieldTextStringTypeBaseImpl : public CVQISFieldTextGenI {
public:
    // Always S_OK.
    HRESULT GetValue(const CVQISPtr& item, RKAttrVariant& value) override;
};
