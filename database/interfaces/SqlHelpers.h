#pragma once
// Statements run in one call.

#include "database/interfaces/CConnectionI.h"

namespace RKDB {

// Executes without a record set.
HRESULT ExecuteSQL(CConnectionI& connection, const std::wstring& text);
// "delete from <table>"; E_INVALIDARG for a name that is not an identifier.
HRESULT DeleteAllRows(CConnectionI& connection, const std::wstring& table);
// Column 0 of the first row; E_UNEXPECTED when there is no row.
HRESULT ExecuteScalar(CConnectionI& connection, const std::wstring& text, VARIANT& value);

} // namespace RKDB
