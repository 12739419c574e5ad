#pragma once
// 64-bit integer helpers over the VARIANT stand-in.

#include "platform/win/Variant.h"

#include <cstdint>

// VT_UI4 zero-extended or VT_I8; false for any other type.
bool VariantToInt64(const VARIANT& v, std::int64_t& value);
// Both VT_I8 or VT_UI8 with equal 64-bit values.
bool VariantInt64Equal(const VARIANT& a, const VARIANT& b);
// VT_I8 gives VT_I4, VT_UI8 gives VT_UI4, holding the low 32 bits; false, destination
// untouched, for other types.
bool VariantInt64ToInt32(const VARIANT& source, VARIANT& destination);
// A VT_I8 or VT_UI8 value just becomes VT_EMPTY; any other is cleared normally.
void VariantClearEx(VARIANT& v);
