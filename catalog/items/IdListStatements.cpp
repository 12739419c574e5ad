#include "catalog/items/IdListStatements.h"

#include "catalog/items/CVQISDSLowLevelAccessRKDBImpl.h"
#include "core/errors/VQError.h"
#include "database/interfaces/SqlHelpers.h"

#include <algorithm>

HRESULT ExecuteForIdBatches(RKDB::CConnectionI& connection, const std::wstring& prefix, const std::wstring& suffix,
                            const std::vector<ULONGLONG>& ids, int maxSqlLength, SIdListRun* run)
{
    SIdListRun local;
    SIdListRun& stats = run ? *run : local;
    stats = {};
    if (ids.empty())
        return S_OK;
    const int limit = maxSqlLength > 0 ? maxSqlLength : connection.GetMaxSQLLength();
    // The suffix's first character takes the place of the last comma.
    const std::size_t fixed = prefix.size() + (suffix.empty() ? 0 : suffix.size() - 1);
    const std::size_t perStatement =
        CVQISDSLowLevelAccessRKDBImpl::IdsPerStatement(fixed, static_cast<std::size_t>(std::max(limit, 0)));
    if (perStatement == 0)
        throw CVQError(E_FAIL, L"The database accepts no statement long enough for a list of items.");
    HRESULT result = S_OK;
    std::wstring sql;
    for (std::size_t start = 0; start < ids.size(); start += perStatement) {
        const std::size_t end = std::min(ids.size(), start + perStatement);
        sql = prefix;
        for (std::size_t i = start; i < end; ++i) {
            if (i != start)
                sql += L',';
            sql += std::to_wstring(static_cast<long long>(ids[i]));
        }
        sql += suffix;
        ++stats.statements;
        stats.longest = std::max(stats.longest, sql.size());
        const HRESULT hr = RKDB::ExecuteSQL(connection, sql);
        if (FAILED(hr))
            result = hr;
    }
    return result;
}
