/*
 * Declares a record set that reads the rows of one SQLite statement and keeps the connection,
 * table name and column list beside it. As a resource holder it can be told by the resource
 * manager to let go through ReleaseResources when the connection closes.
 */
#pragma once

#include "database/interfaces/CRecordSetI.h"
#include "database/sqlite/internal/CSQLiteResourceHolder.h"
#include "database/interfaces/RecordColumns.h"

namespace RKDB {

class CRecordSQLiteImpl;

// Forward-only record set over a command's statement.
class CRecordSetSQLiteFOImpl : public CRecordSetI, public CSQLiteResourceHolder {
public:
    CRecordSetSQLiteFOImpl(std::shared_ptr<CSQLiteResourceManagerI> manager, std::shared_ptr<CConnectionI> connection,
                           StmtPtr stmt, std::shared_ptr<const SRecordColumns> columns);
    ~CRecordSetSQLiteFOImpl() override;

    HRESULT MoveFirst() override;
    HRESULT MoveNext() override;
    bool IsEOF() const override { return m_eof; }
    HRESULT GetRecord(std::shared_ptr<CRecordI>& record) override;
    HRESULT NewRecord(std::shared_ptr<CRecordI>& record) override;
    HRESULT NewReplaceRecord(std::shared_ptr<CRecordI>& record) override;
    HRESULT GetConnection(std::shared_ptr<CConnectionI>& connection) override;

    void ReleaseResources() override;
    // Empty on purpose: a commit or rollback drops nothing here, so the statement stays held
    // across it.
    void ResetResources() override {}
    const char* DescribeState() const override { return m_stmt ? "allocated" : "free"; }

    // The record of the current row, bound and typed (for the finder).
    HRESULT GetCurrentRecord(std::shared_ptr<CRecordSQLiteImpl>& record);
    const std::wstring& GetTableName() const { return m_table; }

private:
    HRESULT Step();
    HRESULT MakeNewRecord(bool replace, std::shared_ptr<CRecordI>& record);

    // A shared reference: letting go of it finalizes the statement only when no command or record
    // still holds it.
    StmtPtr m_stmt;
    std::shared_ptr<CConnectionI> m_connection;
    std::wstring m_table;
    std::shared_ptr<const SRecordColumns> m_columns;
    int m_lastStep = 0;
    // Starts true, so IsEOF reports the end until a method says otherwise.
    bool m_eof = true;
    std::shared_ptr<CRecordSQLiteImpl> m_current;
    std::shared_ptr<CRecordSQLiteImpl> m_new;
};

} // namespace RKDB
