#pragma once
// Sizes in bytes (UInt64) as the short size text; a null size shows as an empty text.

#include "model/formatters/CVQISAttrFormatterI.h"

class CISAttrFmtFileSizeImpl : public CVQISAttrFormatterI {
public:
    bool Format(const CVQISAttributePtr& attr, std::wstring& out) const override;
};
