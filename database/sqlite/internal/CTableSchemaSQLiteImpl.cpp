#include "database/sqlite/internal/CTableSchemaSQLiteImpl.h"

#include "core/errors/VQError.h"
#include "platform/win/StrConv.h"

#include <sqlite3.h>

namespace RKDB {

namespace {

// A result column that is no table column and has no declared type is an expression such
// as count() or max(); it is read as BIGINT, which the first row must bear out (a
// statement whose parameters are not bound yet may find no row: nothing to bear out).
void CheckExpressionColumnIsInteger(sqlite3_stmt* stmt, int column)
{
    const int step = sqlite3_step(stmt);
    bool ok = step == SQLITE_DONE;
    if (step == SQLITE_ROW) {
        const int type = sqlite3_column_type(stmt, column);
        ok = type == SQLITE_INTEGER || type == SQLITE_NULL;
    }
    ok = (sqlite3_reset(stmt) == SQLITE_OK) && ok;
    VQVerify(ok);
}

} // namespace

CTableSchemaSQLiteImpl::CTableSchemaSQLiteImpl(std::shared_ptr<CSQLiteResourceManagerI> manager, StmtPtr stmt)
    : CSQLiteResourceHolder(std::move(manager)), m_stmt(std::move(stmt))
{
    sqlite3_stmt* s = m_stmt.get();
    const int count = s ? sqlite3_column_count(s) : 0;
    m_columns.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        SColumnDef col;
        col.id = qbwin::CreateGuid();
        const char* name = sqlite3_column_name(s, i);
        col.name = qbwin::Utf8ToWide(name ? name : "");
        const char* declType = sqlite3_column_decltype(s, i);
        if (declType) {
            col.type = AdoTypeFromDeclaredType(declType);
        } else if (sqlite3_column_table_name(s, i)) {
            // A table column declared without a type (SQLite reads its values as they are
            // stored): not an expression.
            col.type = AdoTypeFromDeclaredType("");
        } else {
            CheckExpressionColumnIsInteger(s, i);
            col.type = adBigInt;
        }
        VQVerify(AddColumn(col));
    }
}

CTableSchemaSQLiteImpl::~CTableSchemaSQLiteImpl() { UnregisterHolder(); }

bool CTableSchemaSQLiteImpl::GetColumn(int index, SColumnDef& column) const
{
    if (IsReleased())
        return false;
    return CTableSchemaImpl::GetColumn(index, column);
}

void CTableSchemaSQLiteImpl::ReleaseResources()
{
    MarkReleased();
    m_stmt.reset();
}

} // namespace RKDB
