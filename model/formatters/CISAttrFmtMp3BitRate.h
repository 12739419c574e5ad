#pragma once
// Bit rates (Long, in kilobits per second) as the decimal number followed by " kbit/s".

#include "model/formatters/CVQISAttrFormatterI.h"

class CISAttrFmtMp3BitRate : public CVQISAttrFormatterI {
public:
    bool Format(const CVQISAttributePtr& attr, std::wstring& out) const override;
};
