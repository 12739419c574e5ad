/*
 * Steps a prepared statement through its rows, forwards only, and hands out records for reading,
 * changing and inserting. MoveFirst takes the first step and MoveNext the later ones; m_lastStep
 * keeps SQLite's last answer and decides which calls are allowed. One record object serves the
 * current row and another the new rows, and both are reused from call to call.
 */
#include "database/sqlite/internal/CRecordSetSQLiteFOImpl.h"

#include "database/sqlite/internal/CRecordSQLiteImpl.h"
#include "database/interfaces/SQLiteCodes.h"
#include "platform/win/StrConv.h"

#include <sqlite3.h>

namespace RKDB {

CRecordSetSQLiteFOImpl::CRecordSetSQLiteFOImpl(std::shared_ptr<CSQLiteResourceManagerI> manager,
                                               std::shared_ptr<CConnectionI> connection, StmtPtr stmt,
                                               std::shared_ptr<const SRecordColumns> columns)
    : CSQLiteResourceHolder(std::move(manager)), m_stmt(std::move(stmt)), m_connection(std::move(connection)),
      m_columns(std::move(columns))
{
    if (!m_columns)
        m_columns = std::make_shared<SRecordColumns>();
    if (m_stmt && sqlite3_column_count(m_stmt.get()) > 0) {
        // Empty when the first column is an expression.
        const char* table = sqlite3_column_table_name(m_stmt.get(), 0);
        // Records made here write to this table. For a join it is the table that the first result
        // column comes from.
        if (table)
            m_table = qbwin::Utf8ToWide(table);
    }
}

CRecordSetSQLiteFOImpl::~CRecordSetSQLiteFOImpl() { UnregisterHolder(); }

HRESULT CRecordSetSQLiteFOImpl::Step()
{
    const int rc = sqlite3_step(m_stmt.get());
    m_lastStep = rc;
    // Only failures are reported to the manager; a row and the normal end are not.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE && GetManager())
        GetManager()->AfterStep(rc, false);
    switch (rc) {
    case SQLITE_ROW: m_eof = false; return S_OK;
    case SQLITE_DONE: m_eof = true; return S_OK;
    case SQLITE_ERROR:
    case SQLITE_BUSY:
    case SQLITE_MISUSE: return SQLiteResultToHResult(rc);
    default: return E_FAIL;
    }
}

HRESULT CRecordSetSQLiteFOImpl::MoveFirst()
{
    // SQLite's step never answers 0, so this succeeds in starting only once. An empty result still
    // returns S_OK, with m_eof set.
    if (IsReleased() || !m_stmt || m_lastStep != 0)
        return E_UNEXPECTED;
    return Step();
}

HRESULT CRecordSetSQLiteFOImpl::MoveNext()
{
    // Refused after the end, because stepping a finished statement again could restart it from the
    // first row.
    if (IsReleased() || !m_stmt || m_lastStep == 0 || m_eof)
        return E_UNEXPECTED;
    return Step();
}

HRESULT CRecordSetSQLiteFOImpl::GetCurrentRecord(std::shared_ptr<CRecordSQLiteImpl>& record)
{
    if (IsReleased() || !m_stmt || m_lastStep != SQLITE_ROW)
        return E_UNEXPECTED;
    if (!m_current)
        m_current = std::make_shared<CRecordSQLiteImpl>(GetManager(), m_connection, m_columns, m_table);
    // Rebinding drops the cached values and any that were set but not written. It is needed after
    // each move, or the record would mix values loaded from the previous row with new ones. A
    // caller that wants to keep a row uses MakeDetachedCopy.
    m_current->BindToRow(m_stmt);
    record = m_current;
    return S_OK;
}

HRESULT CRecordSetSQLiteFOImpl::GetRecord(std::shared_ptr<CRecordI>& record)
{
    std::shared_ptr<CRecordSQLiteImpl> current;
    const HRESULT hr = GetCurrentRecord(current);
    if (SUCCEEDED(hr))
        record = std::move(current);
    return hr;
}

HRESULT CRecordSetSQLiteFOImpl::MakeNewRecord(bool replace, std::shared_ptr<CRecordI>& record)
{
    if (IsReleased())
        return E_UNEXPECTED;
    // Separate from m_current, so preparing an insert leaves the current row's record alone.
    // Keeping the object also keeps its prepared commands for the next row.
    if (!m_new)
        m_new = std::make_shared<CRecordSQLiteImpl>(GetManager(), m_connection, m_columns, m_table);
    m_new->BindToNewRow(replace);
    record = m_new;
    return S_OK;
}

HRESULT CRecordSetSQLiteFOImpl::NewRecord(std::shared_ptr<CRecordI>& record) { return MakeNewRecord(false, record); }

HRESULT CRecordSetSQLiteFOImpl::NewReplaceRecord(std::shared_ptr<CRecordI>& record)
{
    return MakeNewRecord(true, record);
}

HRESULT CRecordSetSQLiteFOImpl::GetConnection(std::shared_ptr<CConnectionI>& connection)
{
    connection = m_connection;
    return S_OK;
}

void CRecordSetSQLiteFOImpl::ReleaseResources()
{
    MarkReleased();
    m_stmt.reset();
}

} // namespace RKDB
