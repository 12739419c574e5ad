#pragma once
// Time stamps (Date) in local time as "%x %H:%M"; a null time shows as an empty text.

#include "model/formatters/CVQISAttrFormatterI.h"

class CISAttrFmtFSCreationDateImpl : public CVQISAttrFormatterI {
public:
    bool Format(const CVQISAttributePtr& attr, std::wstring& out) const override;
};
