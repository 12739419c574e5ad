#pragma once
// Translation of SQLite result codes into the program's HRESULTs, and the database
// layer's own status codes.

#include "platform/win/WinTypes.h"

#include <string>
#include <string_view>

namespace RKDB {

// The connection already has an open database.
constexpr HRESULT RKDB_E_ALREADY_OPEN = static_cast<HRESULT>(0x808B0065u);

// SQLITE_BUSY: another connection holds the database locked.
constexpr HRESULT RKDB_E_BUSY = static_cast<HRESULT>(0x808A0069u);

// 0 -> S_OK, 1 -> E_FAIL, 2..26, 100, 101 -> 0x808A0066..0x808A0080, anything else E_FAIL.
// Extended result codes are reduced to their primary code first.
HRESULT SQLiteResultToHResult(int sqliteResult);

// Names that the layer puts into statement texts (tables, columns, indexes, savepoints)
// must be plain identifiers: a letter or '_' first, then letters, digits or '_'.
bool IsSqlIdentifier(std::wstring_view name);

// "name" with inner quotes doubled, for names read from a database file.
std::string QuoteSqlIdentifier(std::string_view name);

} // namespace RKDB
