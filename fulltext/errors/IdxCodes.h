#pragma once
// Status codes of the index facility and the mapping of the index library's error numbers.

#include "platform/win/WinTypes.h"

namespace RKIdx {

constexpr HRESULT IDX_E_FIELD_NOT_HANDLED = static_cast<HRESULT>(0x808C0065u); // converter: not my field
constexpr HRESULT IDX_E_NO_SEGMENTS = static_cast<HRESULT>(0x808C0066u);       // nothing written yet
constexpr HRESULT IDX_E_UNKNOWN = static_cast<HRESULT>(0x808C0067u);
constexpr HRESULT IDX_E_IO = static_cast<HRESULT>(0x808C0068u);
constexpr HRESULT IDX_E_PARSE = static_cast<HRESULT>(0x808C006Cu);
constexpr HRESULT IDX_E_TOO_MANY_CLAUSES = static_cast<HRESULT>(0x808C0072u);
// A file of the index does not match its checksum, or an index of unknown origin failed its
// read-through: the index must be rebuilt.
constexpr HRESULT IDX_E_DAMAGED = static_cast<HRESULT>(0x808C0080u);

// The HRESULT of an index-library error number (1..13 and -1 have codes of their own,
// every other number is E_FAIL).
HRESULT MapIndexErrorNumber(int number);

} // namespace RKIdx
