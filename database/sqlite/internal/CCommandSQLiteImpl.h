#pragma once

#include "database/sqlite/internal/CCommandBaseImpl.h"
#include "database/sqlite/internal/CSQLiteResourceHolder.h"
#include "database/interfaces/RecordColumns.h"

#include <string>

namespace RKDB {

class CConnectionI;
class CTableSchemaSQLiteImpl;

class CCommandSQLiteImpl : public CCommandBaseImpl, public CSQLiteResourceHolder {
public:
    CCommandSQLiteImpl(std::shared_ptr<CSQLiteResourceManagerI> manager, std::shared_ptr<CConnectionI> connection);
    ~CCommandSQLiteImpl() override;

    HRESULT SetParam(int index, const VARIANT& value) override;
    HRESULT SetParamText(int index, std::wstring_view text) override;
    HRESULT SetParamBlobRef(int index, const BYTE* data, std::size_t size) override;
    HRESULT Prepare() override;
    HRESULT Reset() override;
    HRESULT GetSchema(std::shared_ptr<CTableSchemaI>& schema) override;
    HRESULT Execute() override;
    HRESULT Execute(std::shared_ptr<CRecordSetI>& recordSet) override;

    void ReleaseResources() override;
    void ResetResources() override;
    const char* DescribeState() const override { return m_stmt ? "allocated" : "free"; }

    // Inserts ", rowid " before the first " from " of a select text.
    static void AddRowIdColumn(std::string& sql);
    // What a statement text does by its first word: changes rows (INSERT, UPDATE, DELETE,
    // REPLACE or one led by WITH), controls the transaction, or anything else.
    enum class EKind { kRows, kTransaction, kOther };
    static EKind KindOf(const std::string& sql);

private:
    HRESULT PrepareImpl();
    HRESULT EnsurePrepared();
    std::shared_ptr<const SRecordColumns> GetRecordColumns();

    std::shared_ptr<CConnectionI> m_connection;
    StmtPtr m_stmt;
    bool m_prepared = false; // an empty text prepares to no statement
    // What the prepared statement may do: write at all, and change rows (not the schema).
    bool m_writes = false;
    bool m_writesRows = false;
    std::shared_ptr<CTableSchemaSQLiteImpl> m_schema;
    std::shared_ptr<const SRecordColumns> m_columns;
    std::string m_textBuffer; // reused for bound texts
};

} // namespace RKDB
