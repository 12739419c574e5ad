#pragma once
// Works on the rows of the item table directly, without loading items: counting, the
// parentless rows, a walk over every row, and deletion in batches. Keeps its connection
// alive while it lives.

#include "database/interfaces/CConnectionI.h"

#include <memory>
#include <string>
#include <vector>

class CVQISDSLLRecordsCursorRKDBImpl;

class CVQISDSLowLevelAccessRKDBImpl {
public:
    // Ids are written as the signed 64-bit decimals SQLite holds: at most 20 characters
    // (sign included); with the comma after each, 21.
    static constexpr std::size_t kIdTextBudget = 21;

    CVQISDSLowLevelAccessRKDBImpl(std::shared_ptr<RKDB::CConnectionI> connection, std::wstring table);

    // The low 32 bits of the table's row count.
    HRESULT GetRecordCount(DWORD& count);
    HRESULT OpenRecordsCursor(std::shared_ptr<CVQISDSLLRecordsCursorRKDBImpl>& cursor);
    // Deletes the rows of the ids in statements no longer than the connection's maximum
    // statement length (maxSqlLength overrides it when not 0). Every batch runs even after
    // one failed; the last failure is returned. E_INVALIDARG for an empty list.
    HRESULT DeleteRecords(const std::vector<ULONGLONG>& ids, int maxSqlLength = 0);
    // The ids of the rows whose parent is NULL, in result order.
    HRESULT GetParentlessIDs(std::vector<ULONGLONG>& ids);

    // How many ids one delete statement takes under a statement length budget.
    static std::size_t IdsPerStatement(std::size_t prefixLength, std::size_t maxSqlLength);
    // The statements executed by the last DeleteRecords (for callers that check budgets).
    std::size_t GetLastStatementCount() const { return m_lastStatements; }
    std::size_t GetLastLongestStatement() const { return m_lastLongest; }

private:
    std::shared_ptr<RKDB::CConnectionI> m_connection;
    std::wstring m_table;
    std::size_t m_lastStatements = 0;
    std::size_t m_lastLongest = 0;
};
