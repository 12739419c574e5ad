#pragma once
// Attribute values as display texts, VARIANTs and tagged values, and the time
// conversions these share.

#include "model/attributes/CVQISAttribute.h"
#include "model/attributes/RKAttrVariant.h"

#include "platform/win/Variant.h"

#include <cstdint>
#include <string>

// The registered formatter's text when it answers; otherwise empty for a null value
// and the plain text of the value (CISAttr2Str) for the rest.
std::wstring ISAttrToText(const CVQISAttributePtr& attr);

// VT_NULL for a null value; otherwise what CISAttr2Variant gives (the VARIANT is left
// as it was for classes without a VARIANT form). Always S_OK.
HRESULT ISAttrToVariant(const CVQISAttributePtr& attr, VARIANT* out);

// The null alternative for a null value; otherwise what CISAttr2RKAttrVariant gives.
// False (and `out` as it was) for classes without a tagged form (Long, Boolean, BLOB).
bool ISAttrToRKAttrVariant(const CVQISAttributePtr& attr, RKAttrVariant& out);

// The formatter registered under the attribute's name, asked for its text; false when
// the name has none or it declines.
bool FormatISAttr(const CVQISAttributePtr& attr, std::wstring& out);

// One VARIANT per alternative (the report engine's values): times as local OLE dates
// (0.0 when the time cannot be converted), flags as VARIANT_TRUE / VARIANT_FALSE.
void RKAttrVariantToVariant(const RKAttrVariant& value, VARIANT* out);

// Seconds since 1970 (UTC) as an OLE date in local time; false when out of range.
bool UnixTimeToLocalOleDate(std::int64_t seconds, DATE& out);
// Seconds since 1970 (UTC) as FormatDateTimeShort writes it, in local time; empty when out
// of range and for 0 (a time the reader did not know).
std::wstring FormatUnixTimeShort(std::int64_t seconds);
