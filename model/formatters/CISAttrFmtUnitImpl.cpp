/*
 * Scales a numeric attribute by a fixed divisor and appends a unit. Format finds the attribute's
 * class by trying casts, then sends signed and unsigned integers to their own ScaledText overload
 * and Doubles to DecimalText. Unit and divisor are set once in the constructor, so one instance
 * can serve several keys that share them.
 */
#include "model/formatters/CISAttrFmtUnitImpl.h"

#include "model/attributes/ISAttributes.h"
#include "model/formatters/CISAttr2Str.h"

#include "core/errors/VQError.h"
#include "core/text/VQFormatHelpers.h"

#include <utility>

namespace {

// The whole number of divisor units, rounded half up (a negative value half down).
std::wstring ScaledText(std::int64_t value, std::uint64_t divisor)
{
    // Nothing to round for 1, and 0 is kept away from the divisions below.
    if (divisor <= 1)
        return FormatInt64(value);
    // Without the cast the division would be done unsigned, and a negative value would come out
    // huge.
    const auto d = static_cast<std::int64_t>(divisor);
    const std::int64_t whole = value / d;
    const std::int64_t rest = value % d;
    // Division truncates toward zero and the remainder takes the sign of the value. With divisor
    // 1000, 1500 gives 1 and 500 and becomes 2, while -1500 gives -1 and -500 and becomes -2.
    return FormatInt64(whole + (rest * 2 >= d ? 1 : (rest * 2 <= -d ? -1 : 0)));
}

std::wstring ScaledText(std::uint64_t value, std::uint64_t divisor)
{
    if (divisor <= 1)
        return Int64ToString(value);
    // Compares the remainder with half the divisor, rounded up, because doubling the remainder
    // could overflow. Divisor 1000 rounds up from 500, so 1499500 gives 1500; divisor 3 rounds up
    // from 2.
    return Int64ToString(value / divisor + (value % divisor >= divisor - divisor / 2 ? 1 : 0));
}

std::wstring DecimalText(double value)
{
    std::wstring text = FormatDouble2(value);
    // Without a decimal point the zeros belong to the number, and trimming would turn "100" into
    // "1". With one, "25.00" shrinks to "25." and then to "25", and "29.50" to "29.5".
    if (text.find(L'.') != std::wstring::npos) {
        while (!text.empty() && text.back() == L'0')
            text.pop_back();
        if (!text.empty() && text.back() == L'.')
            text.pop_back();
    }
    return text;
}

} // namespace

// Replacing 0 here matters for Doubles, which Format divides without a further test.
CISAttrFmtUnitImpl::CISAttrFmtUnitImpl(std::wstring unit, std::uint64_t divisor)
    : m_unit(std::move(unit)), m_divisor(divisor == 0 ? 1 : divisor)
{
}

bool CISAttrFmtUnitImpl::Format(const CVQISAttributePtr& attr, std::wstring& out) const
{
    VQVerifyNotNull(attr);
    out.clear();
    if (attr->IsNull())
        return true;
    std::wstring number;
    // Long is the signed case and needs the signed overload to keep negative values negative.
    if (const auto* v = dynamic_cast<const CVQISAttrLong*>(attr.get()))
        number = ScaledText(static_cast<std::int64_t>(v->GetValue()), m_divisor);
    else if (const auto* v = dynamic_cast<const CVQISAttrByte*>(attr.get()))
        number = ScaledText(static_cast<std::uint64_t>(v->GetValue()), m_divisor);
    else if (const auto* v = dynamic_cast<const CVQISAttrWord*>(attr.get()))
        number = ScaledText(static_cast<std::uint64_t>(v->GetValue()), m_divisor);
    else if (const auto* v = dynamic_cast<const CVQISAttrDword*>(attr.get()))
        number = ScaledText(static_cast<std::uint64_t>(v->GetValue()), m_divisor);
    else if (const auto* v = dynamic_cast<const CVQISAttrUInt64*>(attr.get()))
        number = ScaledText(static_cast<std::uint64_t>(v->GetValue()), m_divisor);
    else if (const auto* v = dynamic_cast<const CVQISAttrDouble*>(attr.get()))
        number = DecimalText(v->GetValue() / static_cast<double>(m_divisor));
    else {
        // Not a number, so neither divisor nor unit applies.
        CISAttr2Str plain;
        attr->Accept(plain);
        out = plain.GetText();
        return true;
    }
    out = number + L" " + m_unit;
    return true;
}
