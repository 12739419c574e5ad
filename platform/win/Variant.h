#pragma once
// A small VARIANT-like value with the VT codes that the program uses.
// BSTR is std::wstring; VT_UNKNOWN holds a shared pointer to an object that answers
// queries by GUID; a byte array (VT_ARRAY | VT_UI1) holds a shared byte vector.

#include "platform/win/Guid.h"
#include "platform/win/TimeConv.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_FILETIME = 64,
    VT_ARRAY = 0x2000,
};

class CVQQIntI;

struct VARIANT {
    VARTYPE vt = VT_EMPTY;
    union {
        std::int8_t cVal;
        std::uint8_t bVal;
        std::int16_t iVal;
        std::uint16_t uiVal;
        std::int32_t lVal;
        std::uint32_t ulVal;
        std::int32_t intVal;
        std::uint32_t uintVal;
        std::int64_t llVal;
        std::uint64_t ullVal;
        float fltVal;
        double dblVal;
        DATE date;
        VARIANT_BOOL boolVal;
        HRESULT scode;
        std::int64_t cyVal; // currency: value * 10000
    };
    std::wstring bstrVal;
    std::shared_ptr<CVQQIntI> punkVal;
    std::shared_ptr<std::vector<std::uint8_t>> parray; // VT_ARRAY | VT_UI1

    VARIANT() : llVal(0) {}
};

// Initialises/clears: both leave VT_EMPTY.
void VariantInit(VARIANT* v);
HRESULT VariantClear(VARIANT* v);
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);

// Converts src to the type vt (numbers, booleans, dates and text between each other,
// as the program needs them). DISP_E_TYPEMISMATCH or DISP_E_OVERFLOW on failure.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, VARTYPE vt);

namespace qbwin {

// Builders for the common kinds.
VARIANT MakeVariantI4(std::int32_t v);
VARIANT MakeVariantUI4(std::uint32_t v);
VARIANT MakeVariantI8(std::int64_t v);
VARIANT MakeVariantUI8(std::uint64_t v);
VARIANT MakeVariantR8(double v);
VARIANT MakeVariantBool(bool v);
VARIANT MakeVariantBstr(std::wstring v);
VARIANT MakeVariantDate(DATE v);
VARIANT MakeVariantBytes(std::vector<std::uint8_t> bytes);
VARIANT MakeVariantNull();

bool VariantEqual(const VARIANT& a, const VARIANT& b);

} // namespace qbwin
