#pragma once
// A measured value as users read it: the number, a blank and its unit ("44100 Hz",
// "25 fps", "1500 kbit/s"). An integer value (Long, Byte, Word, Dword, UInt64) is divided by
// the divisor and rounded to a whole number; a Double shows at most two decimals, without
// trailing zeros. A null value shows nothing; a value of another class its plain text.

#include "model/formatters/CVQISAttrFormatterI.h"

#include <cstdint>
#include <string>

class CISAttrFmtUnitImpl : public CVQISAttrFormatterI {
public:
    // divisor 0 is taken as 1.
    explicit CISAttrFmtUnitImpl(std::wstring unit, std::uint64_t divisor = 1);
    bool Format(const CVQISAttributePtr& attr, std::wstring& out) const override;

private:
    std::wstring m_unit;
    std::uint64_t m_divisor;
};
