#pragma once
// Durations in seconds (Dword) as minutes and seconds, with whole hours in front from one hour on.

#include "model/formatters/CVQISAttrFormatterI.h"

class CISAttrFmtMp3Length : public CVQISAttrFormatterI {
public:
    bool Format(const CVQISAttributePtr& attr, std::wstring& out) const override;
};
