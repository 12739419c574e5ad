/*
 * Builds CREATE TABLE and CREATE INDEX statements from schema descriptions, runs them, and lists
 * the database's tables by position. Names put into the CREATE statements must pass
 * IsSqlIdentifier, because they are joined in unquoted. The table names are read from
 * sqlite_master into m_tables on demand, and m_loaded tells whether that list still holds. The
 * connection is held weakly, so an operation that needs it locks it first and answers E_UNEXPECTED
 * when it is gone.
 */
#include "database/sqlite/internal/CCatalogSQLiteImpl.h"

#include "database/interfaces/CConnectionI.h"
#include "database/interfaces/SQLiteCodes.h"
#include "platform/win/StrConv.h"

namespace RKDB {

// A table T with key column A and plain column B, whose types read X and Y, gives "CREATE TABLE T
// ( A X PRIMARY KEY , B Y )". The output is written only when every column passed.
HRESULT CCatalogSQLiteImpl::BuildCreateTableText(const std::wstring& table, const CTableSchemaI& schema,
                                                 std::wstring& text)
{
    if (!IsSqlIdentifier(table))
        return E_INVALIDARG;
    std::wstring columns;
    const int count = schema.GetColumnCount();
    for (int i = 0; i < count; ++i) {
        SColumnDef col;
        if (!schema.GetColumn(i, col))
            return E_FAIL;
        if (!IsSqlIdentifier(col.name))
            return E_INVALIDARG;
        if (i > 0)
            columns += L" , ";
        columns += col.name + L" " + AdoTypeToText(col.type);
        if (col.flags & kColPrimaryKey)
            columns += L" PRIMARY KEY";
        // In SQLite's grammar ON CONFLICT belongs to the constraint just before it, so this must
        // stand between PRIMARY KEY and UNIQUE.
        if (col.flags & kColOnConflictReplace)
            columns += L" ON CONFLICT REPLACE";
        if (col.flags & kColUnique)
            columns += L" UNIQUE";
    }
    text = L"CREATE TABLE " + table + L" ( " + columns + L" )";
    return S_OK;
}

HRESULT CCatalogSQLiteImpl::BuildCreateIndexText(const std::wstring& table, const SIndexDef& index,
                                                 std::wstring& text)
{
    if (!IsSqlIdentifier(table) || !IsSqlIdentifier(index.name) || !index.columns)
        return E_INVALIDARG;
    std::wstring columns;
    for (const wchar_t* const* c = index.columns; *c; ++c) {
        if (!IsSqlIdentifier(*c))
            return E_INVALIDARG;
        if (c != index.columns)
            columns += L",";
        columns += *c;
    }
    text = std::wstring(L"CREATE ") + (index.unique ? L"UNIQUE " : L"") + L"INDEX " + index.name + L" ON " + table +
           L" (" + columns + L")";
    return S_OK;
}

HRESULT CCatalogSQLiteImpl::RunStatement(CConnectionI& connection, const std::wstring& text)
{
    auto command = connection.CreateCommand();
    command->SetText(text);
    return command->Execute();
}

HRESULT CCatalogSQLiteImpl::CreateTable(const std::wstring& table, const std::shared_ptr<CTableSchemaI>& schema)
{
    auto connection = m_connection.lock();
    if (!connection)
        return E_UNEXPECTED;
    if (!schema)
        return E_POINTER;
    std::wstring text;
    HRESULT hr = BuildCreateTableText(table, *schema, text);
    if (FAILED(hr))
        return hr;
    hr = RunStatement(*connection, text);
    if (FAILED(hr))
        return hr; // nothing was made; an existing table of that name is left alone
    // A list loaded earlier lacks the new table, so the next GetTableCount or GetTable must read
    // the names again.
    m_loaded = false;
    const int indexCount = schema->GetIndexCount();
    for (int i = 0; i < indexCount && SUCCEEDED(hr); ++i) {
        SIndexDef index;
        hr = schema->GetIndex(i, index) ? CreateIndex(table, index) : E_FAIL;
    }
    // The early return above ensures that this drops only a table made by this call. The drop's
    // own result is ignored, so hr still carries the index failure.
    if (FAILED(hr))
        RunStatement(*connection, L"DROP TABLE IF EXISTS " + table); // no half-made table stays
    return hr;
}

HRESULT CCatalogSQLiteImpl::CreateIndex(const std::wstring& table, const SIndexDef& index)
{
    auto connection = m_connection.lock();
    if (!connection)
        return E_UNEXPECTED;
    std::wstring text;
    const HRESULT hr = BuildCreateIndexText(table, index, text);
    // m_loaded stays as it is, since the list holds tables and not indexes.
    return FAILED(hr) ? hr : RunStatement(*connection, text);
}

bool CCatalogSQLiteImpl::LoadTableList(CConnectionI& connection)
{
    if (m_loaded)
        return true;
    // An earlier attempt that failed midway may have left names behind. m_loaded is set only after
    // the last row, so such a partial list is not used.
    m_tables.clear();
    auto command = connection.CreateCommand();
    command->SetText(L"select name from sqlite_master where type='table'");
    std::shared_ptr<CRecordSetI> rs;
    if (FAILED(command->Execute(rs)) || FAILED(rs->MoveFirst()))
        return false;
    while (!rs->IsEOF()) {
        std::shared_ptr<CRecordI> record;
        VARIANT name;
        if (FAILED(rs->GetRecord(record)) || FAILED(record->GetValue(0, name)) || name.vt != VT_BSTR)
            return false;
        m_tables.push_back(name.bstrVal);
        if (FAILED(rs->MoveNext()))
            return false;
    }
    m_loaded = true;
    return true;
}

HRESULT CCatalogSQLiteImpl::GetTableCount(int& count)
{
    auto connection = m_connection.lock();
    if (!connection)
        return E_UNEXPECTED;
    if (!LoadTableList(*connection))
        return E_FAIL;
    count = static_cast<int>(m_tables.size());
    return S_OK;
}

HRESULT CCatalogSQLiteImpl::GetTable(int index, std::wstring* name, std::shared_ptr<CTableSchemaI>* schema)
{
    auto connection = m_connection.lock();
    if (!connection)
        return E_UNEXPECTED;
    if (!LoadTableList(*connection))
        return E_FAIL;
    // Positions run from 0 to the table count less one and refer to the loaded list; a CreateTable
    // in between makes it reload, so they may shift.
    if (index < 0 || static_cast<std::size_t>(index) >= m_tables.size())
        return E_INVALIDARG;
    const std::wstring& table = m_tables[static_cast<std::size_t>(index)];
    if (schema) {
        // The name comes from the file, so it is quoted rather than trusted as SQL.
        auto command = connection->CreateCommand();
        // The condition "where 0" matches no row, as the statement is needed only for its column
        // description.
        command->SetText(L"select * from " + qbwin::Utf8ToWide(QuoteSqlIdentifier(qbwin::WideToUtf8(table))) +
                         L" where 0");
        const HRESULT hr = command->GetSchema(*schema);
        if (FAILED(hr))
            return hr;
    }
    // Either output pointer may be null. The name is written last, so a failure to get the schema
    // leaves it untouched.
    if (name)
        *name = table;
    return S_OK;
}

} // namespace RKDB
