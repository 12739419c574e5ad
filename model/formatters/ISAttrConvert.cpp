/*
 * Turns attribute values into texts, VARIANTs and tagged values by sending a visitor through the
 * attribute. Texts take a detour first: FormatISAttr looks for a formatter under the attribute's
 * name, and only when none answers does CISAttr2Str supply the plain form. The two other
 * conversions skip the formatters and carry the raw value. All times, whether for texts or report
 * values, pass through UnixTimeToLocalOleDate, so they share one range and one shift to local
 * time.
 */
#include "model/formatters/ISAttrConvert.h"

#include "model/formatters/CISAttr2RKAttrVariant.h"
#include "model/formatters/CISAttr2Str.h"
#include "model/formatters/CISAttr2Variant.h"
#include "model/formatters/CVQAttrFormatterRegistry.h"

#include "core/text/VQFormatHelpers.h"

#include "platform/win/TimeConv.h"

#include <limits>

std::wstring ISAttrToText(const CVQISAttributePtr& attr)
{
    if (!attr)
        return {};
    std::wstring text;
    // Asked before the null test, because a formatter may have its own answer for a null value.
    if (FormatISAttr(attr, text))
        return text;
    // CISAttr2Str does not test for null and would format whatever the attribute holds.
    if (attr->IsNull())
        return {};
    CISAttr2Str toText;
    if (!attr->Accept(toText))
        return {};
    return toText.GetText();
}

HRESULT ISAttrToVariant(const CVQISAttributePtr& attr, VARIANT* out)
{
    if (!attr || attr->IsNull()) {
        VariantClear(out);
        out->vt = VT_NULL;
        return S_OK;
    }
    CISAttr2Variant toVariant(out);
    // The visitor's answer is dropped, so the result does not tell the caller whether the VARIANT
    // was filled.
    attr->Accept(toVariant);
    return S_OK;
}

bool ISAttrToRKAttrVariant(const CVQISAttributePtr& attr, RKAttrVariant& out)
{
    if (!attr || attr->IsNull()) {
        // Nothing to do when the target already holds the null alternative.
        if (out.index() != RKAV_NULL)
            out.emplace<RKAV_NULL>();
        return true;
    }
    CISAttr2RKAttrVariant toTagged(&out);
    return attr->Accept(toTagged);
}

bool FormatISAttr(const CVQISAttributePtr& attr, std::wstring& out)
{
    if (!attr)
        return false;
    // Shares ownership with the registry while the formatter runs.
    std::shared_ptr<CVQISAttrFormatterI> formatter;
    if (!GetAttrFormatterRegistry().Find(attr->GetName(), formatter))
        return false;
    return formatter->Format(attr, out);
}

void RKAttrVariantToVariant(const RKAttrVariant& value, VARIANT* out)
{
    // Releases the old content first, since each case below overwrites the type.
    VariantClear(out);
    switch (value.index()) {
    case RKAV_UINT64:
        out->vt = VT_UI8;
        out->ullVal = std::get<RKAV_UINT64>(value);
        break;
    case RKAV_UINT8:
        out->vt = VT_UI1;
        out->bVal = std::get<RKAV_UINT8>(value);
        break;
    case RKAV_UINT16:
        out->vt = VT_UI2;
        out->uiVal = std::get<RKAV_UINT16>(value);
        break;
    case RKAV_UINT32:
        out->vt = VT_UI4;
        out->ulVal = std::get<RKAV_UINT32>(value);
        break;
    case RKAV_DOUBLE:
        out->vt = VT_R8;
        out->dblVal = std::get<RKAV_DOUBLE>(value);
        break;
    case RKAV_TIME: {
        DATE date = 0.0;
        // Resets the date in case the failed conversion wrote to it.
        if (!UnixTimeToLocalOleDate(std::get<RKAV_TIME>(value), date))
            date = 0.0;
        out->vt = VT_DATE;
        out->date = date;
        break;
    }
    case RKAV_TEXT:
        out->vt = VT_BSTR;
        out->bstrVal = std::get<RKAV_TEXT>(value);
        break;
    case RKAV_FLAG:
        out->vt = VT_BOOL;
        out->boolVal = std::get<RKAV_FLAG>(value) ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    // Covers the null alternative and any index without a case above.
    default:
        out->vt = VT_NULL;
        break;
    }
}

bool UnixTimeToLocalOleDate(std::int64_t seconds, DATE& out)
{
    // FILETIME ticks must fit a signed 64-bit count from 1601 on.
    constexpr std::int64_t kMinSeconds = -(qbwin::kFileTimeUnixEpoch / qbwin::kTicksPerSecond);
    // Dividing first keeps the limit itself from overflowing. The day taken off leaves room for
    // the shift to local time, which is always shorter than that.
    constexpr std::int64_t kMaxSeconds =
        (std::numeric_limits<std::int64_t>::max() - qbwin::kFileTimeUnixEpoch) / qbwin::kTicksPerSecond - 86400;
    // Must come before the conversion to ticks, whose multiplication could overflow for seconds
    // beyond these limits.
    if (seconds < kMinSeconds || seconds > kMaxSeconds)
        return false;
    FILETIME local;
    // Shifts to local time while still in ticks, as an OLE date carries no time zone.
    if (!qbwin::FileTimeToLocalFileTime(qbwin::TimeTToFileTime(static_cast<std::time_t>(seconds)), local))
        return false;
    return qbwin::FileTimeToVariantTime(local, out);
}

std::wstring FormatUnixTimeShort(std::int64_t seconds)
{
    // 0 is what a reader gives for a time it does not know (an archive member's creation
    // time): no date, never the first of January 1970.
    DATE date = 0.0;
    // A time of 1 is still formatted; only exactly 0 counts as unknown.
    if (seconds == 0 || !UnixTimeToLocalOleDate(seconds, date))
        return {};
    return FormatDateTimeShort(date);
}
