#pragma once
// A stored CRC-32 (Dword) as users compare checksums: eight upper-case hexadecimal digits
// ("0A1B2C3D"). A null value shows nothing; a value of another class its plain text.

#include "model/formatters/CVQISAttrFormatterI.h"

class CISAttrFmtChecksumImpl : public CVQISAttrFormatterI {
public:
    bool Format(const CVQISAttributePtr& attr, std::wstring& out) const override;
};
