/*
 * Wraps the steps of creating a command, setting its text and executing it. Failures of execution
 * come back as HRESULTs.
 */
#include "database/interfaces/SqlHelpers.h"

namespace RKDB {

HRESULT ExecuteSQL(CConnectionI& connection, const std::wstring& text)
{
    auto command = connection.CreateCommand();
    command->SetText(text);
    return command->Execute();
}

HRESULT DeleteAllRows(CConnectionI& connection, const std::wstring& table)
{
    // The name is joined to the statement unquoted, hence the check.
    if (!IsSqlIdentifier(table))
        return E_INVALIDARG;
    return ExecuteSQL(connection, L"delete from " + table);
}

HRESULT ExecuteScalar(CConnectionI& connection, const std::wstring& text, VARIANT& value)
{
    auto command = connection.CreateCommand();
    command->SetText(text);
    std::shared_ptr<CRecordSetI> rs;
    HRESULT hr = command->Execute(rs);
    // Each step runs only if the one before succeeded, so rs and record are not used after a
    // failure and the first failing code is returned.
    if (SUCCEEDED(hr))
        hr = rs->MoveFirst();
    std::shared_ptr<CRecordI> record;
    if (SUCCEEDED(hr))
        hr = rs->GetRecord(record);
    if (SUCCEEDED(hr))
        hr = record->GetValue(0, value);
    return hr;
}

} // namespace RKDB
