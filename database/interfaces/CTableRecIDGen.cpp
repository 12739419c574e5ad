/*
 * Seeds an in-memory id counter from the largest value in one table column. The table is read a
 * single time, so rows added later by other code do not move the counter.
 */
#include "database/interfaces/CTableRecIDGen.h"

#include "core/errors/VQError.h"

namespace RKDB {

std::shared_ptr<CTableRecIDGen> CTableRecIDGen::GetNextID(CConnectionI& connection, const std::wstring& table,
                                                          const std::wstring& column)
{
    // Both names go into the statement text unquoted, so plain identifiers are required first.
    if (!IsSqlIdentifier(table) || !IsSqlIdentifier(column))
        throw CVQError(E_INVALIDARG, kInternalErrorText);
    auto command = connection.CreateCommand();
    command->SetText(L"select Max (" + column + L") as [id] from " + table);
    std::shared_ptr<CRecordSetI> rs;
    ThrowIfFailed(command->Execute(rs));
    ThrowIfFailed(rs->MoveFirst());
    ULONGLONG current = 0;
    if (!rs->IsEOF()) {
        std::shared_ptr<CRecordI> record;
        ThrowIfFailed(rs->GetRecord(record));
        VARIANT value;
        ThrowIfFailed(record->GetValue(0, value));
        // Max over no rows still yields one row, holding NULL; the count then stays 0 and the
        // first id is 1. A largest value of 41 gives 42.
        if (value.vt != VT_NULL)
            current = value.ullVal;
    }
    return std::make_shared<CTableRecIDGen>(current);
}

} // namespace RKDB
