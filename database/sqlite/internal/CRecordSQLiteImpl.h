#pragma once

#include "database/interfaces/CRecordI.h"
#include "database/sqlite/internal/CSQLiteResourceHolder.h"
#include "database/interfaces/RecordColumns.h"

#include <cstdint>
#include <map>
#include <vector>

namespace RKDB {

class CCommandI;
class CConnectionI;

class CRecordSQLiteImpl : public CRecordI, public CSQLiteResourceHolder {
public:
    CRecordSQLiteImpl(std::shared_ptr<CSQLiteResourceManagerI> manager, std::shared_ptr<CConnectionI> connection,
                      std::shared_ptr<const SRecordColumns> columns, std::wstring table);
    ~CRecordSQLiteImpl() override;

    HRESULT GetValue(std::wstring_view column, VARIANT& value) override;
    HRESULT GetValue(int column, VARIANT& value) override;
    HRESULT SetValue(std::wstring_view column, const VARIANT& value) override;
    HRESULT SetValue(int column, const VARIANT& value) override;
    HRESULT GetValueSize(std::wstring_view column, ULONGLONG& size) override;
    HRESULT GetValueSize(int column, ULONGLONG& size) override;
    HRESULT Update() override;
    HRESULT GetRowID(LONGLONG& rowId) override;

    void ReleaseResources() override;
    void ResetResources() override {}
    const char* DescribeState() const override { return m_stmt ? "allocated" : "free"; }

    // Stands on the statement's current row; values are read lazily from it.
    void BindToRow(StmtPtr stmt);
    // Stands on no row: Update inserts (or replaces).
    void BindToNewRow(bool replace);
    // A record that holds every value of the current row itself, so that it no longer
    // depends on the statement; Update still writes to the row by its rowid.
    HRESULT MakeDetachedCopy(std::shared_ptr<CRecordSQLiteImpl>& copy);

private:
    // The changed-column set, one bit per column, kept up to date by SetValue; the key of
    // the prepared commands.
    using ColumnMask = std::vector<std::uint64_t>;
    using CommandMap = std::map<ColumnMask, std::shared_ptr<CCommandI>>;

    HRESULT CheckColumn(int column) const;
    int FindColumn(std::wstring_view name);
    HRESULT LoadValue(int column);
    void ClearValues(DWORD marks);
    std::wstring BuildInsertText() const;
    std::wstring BuildUpdateText() const;
    HRESULT GetWriteCommand(bool insert, std::shared_ptr<CCommandI>& command);

    std::shared_ptr<CConnectionI> m_connection;
    std::shared_ptr<const SRecordColumns> m_columns;
    std::wstring m_table;
    StmtPtr m_stmt;
    bool m_onRow = false; // bound to a stored row (with or without a statement)
    std::vector<VARIANT> m_values;
    std::vector<DWORD> m_marks;
    std::vector<ULONGLONG> m_sizes; // sizes of a detached copy
    LONGLONG m_rowId = 0;
    bool m_replace = false;
    int m_findHint = 0;
    ColumnMask m_mask;
    CommandMap m_insertCommands;
    CommandMap m_replaceCommands;
    CommandMap m_updateCommands;
    // The command of the last write and its map, so that row after row with the same
    // columns finds its command without a map search.
    const CommandMap* m_lastMap = nullptr;
    ColumnMask m_lastMask;
    std::shared_ptr<CCommandI> m_lastCommand;
};

} // namespace RKDB
