#pragma once
// Statements over lists of item ids ("... in (1,2,3)"), split into batches so that no
// statement passes the database's length limit, and the reading of such lists. The ids are our own numbers, written as
// the signed 64-bit decimals SQLite holds (an id past 2^63 matches its stored form).

#include "database/interfaces/CConnectionI.h"

#include <functional>
#include <string>
#include <vector>

struct SIdListRun {
    std::size_t statements = 0;
    std::size_t longest = 0;
};

// Hands run the statement prefix + ids joined by "," + suffix of every batch, in the order of
// the ids; maxSqlLength overrides the connection's limit when not 0. Nothing for an empty
// list. Throws when no statement can hold a single id.
void ForEachIdBatch(RKDB::CConnectionI& connection, const std::wstring& prefix, const std::wstring& suffix,
                    const std::vector<ULONGLONG>& ids, int maxSqlLength,
                    const std::function<void(const std::wstring& sql)>& run);

// Runs prefix + ids joined by "," + suffix for every batch; maxSqlLength overrides the
// connection's limit when not 0. Every batch runs even after one failed; the last failure
// is returned. S_OK and nothing run for an empty list. Throws when no statement can hold
// a single id.
HRESULT ExecuteForIdBatches(RKDB::CConnectionI& connection, const std::wstring& prefix, const std::wstring& suffix,
                            const std::vector<ULONGLONG>& ids, int maxSqlLength = 0, SIdListRun* run = nullptr);

// The first column of every row that the query answers, as ids, in the order of the rows.
// On failure ids is empty and the error is stored as the last error.
HRESULT ReadIdColumn(RKDB::CConnectionI& connection, const std::wstring& query, std::vector<ULONGLONG>& ids);
