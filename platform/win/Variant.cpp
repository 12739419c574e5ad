/*
 * Implements copying, conversion, construction and comparison of tagged values. A conversion first
 * handles equal types, null sources and text targets; the rest goes through one long double, which
 * is then range-checked and stored in the member for the wanted type. The result is built in a
 * local value and reaches the destination only on success, so a failed conversion leaves the
 * destination as it was. Strings are copied by value, while byte arrays and objects are shared
 * between copies.
 */
#include "platform/win/Variant.h"

#include <cmath>
#include <cwchar>
#include <limits>

// v must already be a constructed VARIANT: the assignment releases the string and shared pointers
// it held.
void VariantInit(VARIANT* v)
{
    *v = VARIANT{};
}

HRESULT VariantClear(VARIANT* v)
{
    *v = VARIANT{};
    return S_OK;
}

// The copy shares the byte vector of an array with src, so a change to the bytes through one shows
// in the other.
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src)
{
    *dest = *src;
    return S_OK;
}

namespace {

// Tells VariantChangeType which sources are whole already and need no rounding, and which can be
// printed as plain integers.
bool IsIntegerType(VARTYPE vt)
{
    switch (vt) {
    case VT_I1: case VT_UI1: case VT_I2: case VT_UI2: case VT_I4: case VT_UI4:
    case VT_INT: case VT_UINT: case VT_I8: case VT_UI8: case VT_BOOL: case VT_ERROR:
        return true;
    default:
        return false;
    }
}

// Reads a numeric source as a long double (exact for every 64-bit integer on x86-64).
bool ToNumber(const VARIANT& v, long double& out)
{
    switch (v.vt) {
    case VT_I1: out = v.cVal; return true;
    case VT_UI1: out = v.bVal; return true;
    case VT_I2: out = v.iVal; return true;
    case VT_UI2: out = v.uiVal; return true;
    case VT_I4: case VT_INT: out = v.lVal; return true;
    case VT_UI4: case VT_UINT: out = v.ulVal; return true;
    case VT_I8: out = static_cast<long double>(v.llVal); return true;
    case VT_UI8: out = static_cast<long double>(v.ullVal); return true;
    case VT_R4: out = v.fltVal; return true;
    case VT_R8: out = v.dblVal; return true;
    case VT_DATE: out = v.date; return true;
    // Currency is stored scaled: 12345 reads as 1.2345.
    case VT_CY: out = static_cast<long double>(v.cyVal) / 10000.0L; return true;
    // True is -1 as a number, matching VARIANT_TRUE, whatever non-zero value is stored.
    case VT_BOOL: out = v.boolVal ? -1 : 0; return true;
    case VT_EMPTY: out = 0; return true;
    case VT_BSTR: {
        // Without this test wcstold would stop at once on the terminator and the empty string
        // would pass as 0.
        if (v.bstrVal.empty())
            return false;
        wchar_t* end = nullptr;
        out = std::wcstold(v.bstrVal.c_str(), &end);
        // Spaces may follow the number, but nothing else: "12 " is accepted and "12x" is not. The
        // decimal separator is that of the current C locale.
        while (end && *end == L' ')
            ++end;
        return end && *end == 0;
    }
    default:
        return false;
    }
}

template <typename T>
HRESULT StoreInteger(long double n, T& out, bool fromFloat)
{
    // Rounding comes before the range check: for a signed byte 127.4 becomes 127 and fits, while
    // 127.5 becomes 128 and overflows.
    if (fromFloat)
        n = std::nearbyintl(n); // banker's rounding, as the system does
    // Written so that NaN fails too: converting it to an integer is undefined.
    if (!(n >= static_cast<long double>(std::numeric_limits<T>::min()) &&
          n <= static_cast<long double>(std::numeric_limits<T>::max())))
        return DISP_E_OVERFLOW;
    out = static_cast<T>(n);
    return S_OK;
}

} // namespace

// dest and src may be the same object, since src is read completely before dest is assigned.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, VARTYPE vt)
{
    VARIANT r;
    r.vt = vt;
    if (src->vt == vt) {
        *dest = *src;
        return S_OK;
    }
    if (src->vt == VT_NULL)
        return vt == VT_NULL ? S_OK : DISP_E_TYPEMISMATCH;
    if (vt == VT_BSTR) {
        wchar_t buf[64];
        switch (src->vt) {
        case VT_EMPTY: r.bstrVal.clear(); break;
        case VT_BOOL: r.bstrVal = src->boolVal ? L"True" : L"False"; break;
        case VT_R4: std::swprintf(buf, 64, L"%.7G", static_cast<double>(src->fltVal)); r.bstrVal = buf; break;
        // A date is written as its day number, not as a calendar date; dblVal and date are both
        // doubles in the same union. 15 digits let 0.1 print as 0.1, without the binary rounding
        // error.
        case VT_R8: case VT_DATE: std::swprintf(buf, 64, L"%.15G", src->dblVal); r.bstrVal = buf; break;
        case VT_I8: std::swprintf(buf, 64, L"%lld", static_cast<long long>(src->llVal)); r.bstrVal = buf; break;
        // Printed directly, because values above the signed 64-bit maximum would not fit the long
        // long used in the default case.
        case VT_UI8: std::swprintf(buf, 64, L"%llu", static_cast<unsigned long long>(src->ullVal)); r.bstrVal = buf; break;
        default: {
            long double n;
            if (!IsIntegerType(src->vt) || !ToNumber(*src, n))
                return DISP_E_TYPEMISMATCH;
            std::swprintf(buf, 64, L"%lld", static_cast<long long>(n));
            r.bstrVal = buf;
        }
        }
        *dest = std::move(r);
        return S_OK;
    }
    long double n;
    if (!ToNumber(*src, n))
        return DISP_E_TYPEMISMATCH;
    // Text, currency and dates count as floating, so "2.5" converted to an integer is rounded to
    // 2.
    const bool fromFloat = !IsIntegerType(src->vt);
    HRESULT hr = S_OK;
    switch (vt) {
    case VT_I1: hr = StoreInteger(n, r.cVal, fromFloat); break;
    case VT_UI1: hr = StoreInteger(n, r.bVal, fromFloat); break;
    case VT_I2: hr = StoreInteger(n, r.iVal, fromFloat); break;
    case VT_UI2: hr = StoreInteger(n, r.uiVal, fromFloat); break;
    case VT_I4: case VT_INT: hr = StoreInteger(n, r.lVal, fromFloat); break;
    case VT_UI4: case VT_UINT: hr = StoreInteger(n, r.ulVal, fromFloat); break;
    case VT_I8: hr = StoreInteger(n, r.llVal, fromFloat); break;
    case VT_UI8: hr = StoreInteger(n, r.ullVal, fromFloat); break;
    case VT_R4:
        // Finite values too large for a float are refused instead of turning into infinity;
        // infinity and NaN themselves pass through.
        if (std::isfinite(n) && std::fabs(n) > static_cast<long double>(std::numeric_limits<float>::max()))
            return DISP_E_OVERFLOW;
        r.fltVal = static_cast<float>(n);
        break;
    case VT_R8: r.dblVal = static_cast<double>(n); break;
    case VT_DATE: r.date = static_cast<double>(n); break;
    // Always rounded, as scaling can leave a fraction: 1.23456 gives 12345.6, stored as 12346.
    case VT_CY: hr = StoreInteger(n * 10000.0L, r.cyVal, true); break;
    // Tested without rounding, so 0.1 is true.
    case VT_BOOL: r.boolVal = n != 0 ? VARIANT_TRUE : VARIANT_FALSE; break;
    default: return DISP_E_BADVARTYPE;
    }
    if (FAILED(hr))
        return hr;
    *dest = std::move(r);
    return S_OK;
}

namespace qbwin {

// Each builder sets the tag together with the member that belongs to it; readers choose the member
// by the tag alone.
VARIANT MakeVariantI4(std::int32_t v) { VARIANT r; r.vt = VT_I4; r.lVal = v; return r; }
VARIANT MakeVariantUI4(std::uint32_t v) { VARIANT r; r.vt = VT_UI4; r.ulVal = v; return r; }
VARIANT MakeVariantI8(std::int64_t v) { VARIANT r; r.vt = VT_I8; r.llVal = v; return r; }
VARIANT MakeVariantUI8(std::uint64_t v) { VARIANT r; r.vt = VT_UI8; r.ullVal = v; return r; }
VARIANT MakeVariantR8(double v) { VARIANT r; r.vt = VT_R8; r.dblVal = v; return r; }
VARIANT MakeVariantBool(bool v) { VARIANT r; r.vt = VT_BOOL; r.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE; return r; }
VARIANT MakeVariantBstr(std::wstring v) { VARIANT r; r.vt = VT_BSTR; r.bstrVal = std::move(v); return r; }
VARIANT MakeVariantDate(DATE v) { VARIANT r; r.vt = VT_DATE; r.date = v; return r; }
VARIANT MakeVariantNull() { VARIANT r; r.vt = VT_NULL; return r; }

VARIANT MakeVariantBytes(std::vector<std::uint8_t> bytes)
{
    VARIANT r;
    r.vt = VT_ARRAY | VT_UI1;
    // The vector is moved in, and even an empty one gets a shared object, so parray is not null
    // here.
    r.parray = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
    return r;
}

// Types must match exactly: 5 as VT_I4 does not equal 5 as VT_I8.
bool VariantEqual(const VARIANT& a, const VARIANT& b)
{
    if (a.vt != b.vt)
        return false;
    switch (a.vt) {
    case VT_EMPTY: case VT_NULL: return true;
    case VT_BSTR: return a.bstrVal == b.bstrVal;
    // Objects are equal only if both point to the same one; their contents are not compared.
    case VT_UNKNOWN: return a.punkVal == b.punkVal;
    case VT_ARRAY | VT_UI1:
        // A missing array equals only another missing one, not an empty array.
        if (!a.parray || !b.parray)
            return a.parray == b.parray;
        return *a.parray == *b.parray;
    case VT_R4: return a.fltVal == b.fltVal;
    // Ordinary floating comparison: a NaN value is not equal even to itself.
    case VT_R8: return a.dblVal == b.dblVal;
    case VT_DATE: return a.date == b.date;
    case VT_BOOL: return (a.boolVal != 0) == (b.boolVal != 0);
    // Signed and unsigned types share a case, since equal bits of one width mean equal values.
    case VT_I1: case VT_UI1: return a.bVal == b.bVal;
    case VT_I2: case VT_UI2: return a.uiVal == b.uiVal;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_ERROR: return a.ulVal == b.ulVal;
    default: return a.ullVal == b.ullVal;
    }
}

} // namespace qbwin
