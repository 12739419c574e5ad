#pragma once
// A web link's URL as the user sees it: a password in its user part shows as "***". The
// item keeps the full URL; every display text goes through here.

#include "model/formatters/CVQISAttrFormatterI.h"

class CISAttrFmtWebLinkURLImpl : public CVQISAttrFormatterI {
public:
    bool Format(const CVQISAttributePtr& attr, std::wstring& out) const override;
};
