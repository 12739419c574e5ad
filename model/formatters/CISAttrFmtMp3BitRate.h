#pragma once
// Bit rates (Long) as the decimal number followed by " kBps".

#include "model/formatters/CVQISAttrFormatterI.h"

class CISAttrFmtMp3BitRate : public CVQISAttrFormatterI {
public:
    bool Format(const CVQISAttributePtr& attr, std::wstring& out) const override;
};
