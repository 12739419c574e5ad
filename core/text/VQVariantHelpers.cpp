/*
 * Compares, narrows and clears integer VARIANTs by looking at the type tag first and then using
 * the matching union member.
 */
#include "core/text/VQVariantHelpers.h"

bool VariantToInt64(const VARIANT& v, std::int64_t& value)
{
    if (v.vt == VT_UI4) {
        value = static_cast<std::int64_t>(v.ulVal);
        return true;
    }
    if (v.vt == VT_I8) {
        value = v.llVal;
        return true;
    }
    return false;
}

bool VariantInt64Equal(const VARIANT& a, const VARIANT& b)
{
    auto is64 = [](const VARIANT& v) { return v.vt == VT_I8 || v.vt == VT_UI8; };
    // Compares the stored bits, so a VT_I8 of -1 equals a VT_UI8 of 2^64-1.
    return is64(a) && is64(b) && a.llVal == b.llVal;
}

bool VariantInt64ToInt32(const VARIANT& source, VARIANT& destination)
{
    if (source.vt != VT_I8 && source.vt != VT_UI8)
        return false;
    // Taken before the clear, so source and destination may be the same VARIANT. 0x100000005 gives
    // 5.
    const std::uint32_t low = static_cast<std::uint32_t>(source.ullVal & 0xFFFFFFFFu);
    VariantClear(&destination);
    if (source.vt == VT_I8) {
        destination.vt = VT_I4;
        destination.lVal = static_cast<std::int32_t>(low);
    } else {
        destination.vt = VT_UI4;
        destination.ulVal = low;
    }
    return true;
}

void VariantClearEx(VARIANT& v)
{
    if (v.vt == VT_I8 || v.vt == VT_UI8)
        v.vt = VT_EMPTY;
    else
        VariantClear(&v);
}
