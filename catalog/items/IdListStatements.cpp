/*
 * Runs one SQL statement over a long id list by cutting the list into batches, and reads id lists
 * back from a query. ForEachIdBatch works out how many ids fit, builds each text and hands it to a
 * callback; ExecuteForIdBatches supplies a callback that executes the text and keeps counts.
 * ReadIdColumn works separately and turns a CVQError into a stored error and a return code.
 */
#include "catalog/items/IdListStatements.h"

#include "catalog/items/CVQISDSLowLevelAccessRKDBImpl.h"
#include "core/errors/VQError.h"
#include "database/interfaces/RecordValueConv.h"
#include "database/interfaces/SqlHelpers.h"

#include <algorithm>

void ForEachIdBatch(RKDB::CConnectionI& connection, const std::wstring& prefix, const std::wstring& suffix,
                    const std::vector<ULONGLONG>& ids, int maxSqlLength,
                    const std::function<void(const std::wstring& sql)>& run)
{
    if (ids.empty())
        return;
    // Zero or a negative override falls back to the connection's limit.
    const int limit = maxSqlLength > 0 ? maxSqlLength : connection.GetMaxSQLLength();
    // The suffix's first character takes the place of the last comma.
    const std::size_t fixed = prefix.size() + (suffix.empty() ? 0 : suffix.size() - 1);
    const std::size_t perStatement =
        CVQISDSLowLevelAccessRKDBImpl::IdsPerStatement(fixed, static_cast<std::size_t>(std::max(limit, 0)));
    if (perStatement == 0)
        throw CVQError(E_FAIL, L"The database accepts no statement long enough for a list of items.");
    std::wstring sql;
    // With 5 ids and 2 per statement the batches are [0,2), [2,4) and [4,5); min keeps the last
    // one inside the list.
    for (std::size_t start = 0; start < ids.size(); start += perStatement) {
        const std::size_t end = std::min(ids.size(), start + perStatement);
        sql = prefix;
        for (std::size_t i = start; i < end; ++i) {
            if (i != start)
                sql += L',';
            // The signed cast writes 2^64-1 as -1.
            sql += std::to_wstring(static_cast<long long>(ids[i]));
        }
        sql += suffix;
        // The same string is refilled for the next batch, so run must copy the text to keep it.
        run(sql);
    }
}

HRESULT ExecuteForIdBatches(RKDB::CConnectionI& connection, const std::wstring& prefix, const std::wstring& suffix,
                            const std::vector<ULONGLONG>& ids, int maxSqlLength, SIdListRun* run)
{
    SIdListRun local;
    SIdListRun& stats = run ? *run : local;
    stats = {};
    HRESULT result = S_OK;
    ForEachIdBatch(connection, prefix, suffix, ids, maxSqlLength, [&](const std::wstring& sql) {
        ++stats.statements;
        stats.longest = std::max(stats.longest, sql.size());
        // Only failures are recorded, so a later success does not hide an earlier error.
        if (const HRESULT hr = RKDB::ExecuteSQL(connection, sql); FAILED(hr))
            result = hr;
    });
    return result;
}

HRESULT ReadIdColumn(RKDB::CConnectionI& connection, const std::wstring& query, std::vector<ULONGLONG>& ids)
{
    ids.clear();
    try {
        auto command = connection.CreateCommand();
        command->SetText(query);
        std::shared_ptr<RKDB::CRecordSetI> rs;
        ThrowIfFailed(command->Execute(rs));
        std::shared_ptr<RKDB::CRecordI> row;
        for (ThrowIfFailed(rs->MoveFirst()); !rs->IsEOF(); ThrowIfFailed(rs->MoveNext())) {
            ThrowIfFailed(rs->GetRecord(row));
            std::int64_t id = 0;
            RKDB::GetRecordInt64(*row, 0, id);
            ids.push_back(static_cast<ULONGLONG>(id));
        }
        return S_OK;
    } catch (const CVQError& e) {
        ids.clear();
        return CVQErrorGlobal::Store(e);
    }
}
