#pragma once
// A Word value of 0 means "not known" (a year): it shows as an empty text; other values and null keep the plain text form.

#include "model/formatters/CVQISAttrFormatterI.h"

class CISAttrFmtZeroToEmptyStr : public CVQISAttrFormatterI {
public:
    bool Format(const CVQISAttributePtr& attr, std::wstring& out) const override;
};
