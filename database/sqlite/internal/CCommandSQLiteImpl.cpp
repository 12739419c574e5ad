/*
 * Turns one SQL text into a prepared SQLite statement, binds values to it and runs it, either for
 * its effect or as the source of a record set. The text becomes UTF-8 and gains a rowid column if
 * it is a select; its statement, schema and write flags are then kept together until the next
 * preparation or release. Values can be bound only once a statement exists, and after a step
 * Reset() must come before new bindings. Writes are framed by the manager's BeforeWrite and
 * AfterStep, which let the connection follow its transaction.
 */
#include "database/sqlite/internal/CCommandSQLiteImpl.h"

#include "core/errors/VQError.h"
#include "database/interfaces/CMemBLOBPtr.h"
#include "database/sqlite/internal/CRecordSetSQLiteFOImpl.h"
#include "database/sqlite/internal/CTableSchemaSQLiteImpl.h"
#include "database/interfaces/SQLiteCodes.h"
#include "platform/win/StrConv.h"

#include <sqlite3.h>

#include <cctype>

namespace RKDB {

// CreateCommand passes the connection as both arguments. The shared pointer in m_connection keeps
// it alive as long as the command exists.
CCommandSQLiteImpl::CCommandSQLiteImpl(std::shared_ptr<CSQLiteResourceManagerI> manager,
                                       std::shared_ptr<CConnectionI> connection)
    : CSQLiteResourceHolder(std::move(manager)), m_connection(std::move(connection))
{
}

// The connection lists its holders by raw pointer, so the command must leave that list before it
// dies, or a later walk would call a destroyed object.
CCommandSQLiteImpl::~CCommandSQLiteImpl() { UnregisterHolder(); }

// Letter case is ignored, but the text must begin with "select" itself, without leading blanks,
// and " from " needs a plain space on both sides. For "SELECT * FROM Films" the match is at
// position 8, giving "SELECT *, rowid  FROM Films". A text without a match stays as it is.
void CCommandSQLiteImpl::AddRowIdColumn(std::string& sql)
{
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    static constexpr char kSelect[] = "select";
    static constexpr char kFrom[] = " from ";
    if (sql.size() < 6)
        return;
    for (std::size_t i = 0; i < 6; ++i)
        if (lower(sql[i]) != kSelect[i])
            return;
    for (std::size_t pos = 6; pos + 6 <= sql.size(); ++pos) {
        std::size_t k = 0;
        while (k < 6 && lower(sql[pos + k]) == kFrom[k])
            ++k;
        if (k == 6) {
            sql.insert(pos, ", rowid ");
            return;
        }
    }
}

CCommandSQLiteImpl::EKind CCommandSQLiteImpl::KindOf(const std::string& sql)
{
    // Leading whitespace is skipped and the word ends at the first non-letter, so "  Delete from
    // t" gives "delete". A text that starts with anything else gives an empty word and falls to
    // kOther.
    std::size_t start = 0;
    while (start < sql.size() && std::isspace(static_cast<unsigned char>(sql[start])))
        ++start;
    std::string word;
    for (std::size_t i = start; i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i])); ++i)
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(sql[i])));
    // A statement that starts with a WITH clause writes rows too.
    if (word == "insert" || word == "update" || word == "delete" || word == "replace" || word == "with")
        return EKind::kRows;
    if (word == "begin" || word == "commit" || word == "end" || word == "rollback" || word == "savepoint" ||
        word == "release")
        return EKind::kTransaction;
    return EKind::kOther;
}

HRESULT CCommandSQLiteImpl::PrepareImpl()
{
    std::string sql = qbwin::WideToUtf8(m_text);
    AddRowIdColumn(sql);
    sqlite3* db = GetDBHandle();
    if (!db)
        return E_FAIL;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return E_FAIL;
    }
    StmtPtr stmt = MakeStmtPtr(raw);
    // The schema is made before anything is replaced, so a failure keeps the old statement.
    auto schema = std::make_shared<CTableSchemaSQLiteImpl>(GetManager(), stmt);
    // A transaction's own statements write nothing themselves (SQLite counts a BEGIN that
    // takes the file's lock as writing).
    const EKind kind = KindOf(sql);
    m_writes = raw && !sqlite3_stmt_readonly(raw) && kind != EKind::kTransaction;
    // CREATE TABLE, for instance, writes but is of kind kOther, so m_writes is true and this stays
    // false. A WITH that only selects is read-only and sets neither flag.
    m_writesRows = m_writes && kind == EKind::kRows;
    m_stmt = std::move(stmt);
    m_schema = std::move(schema);
    // These were derived from the previous schema; GetRecordColumns builds them again when they
    // are next needed.
    m_columns.reset();
    m_prepared = true;
    return S_OK;
}

HRESULT CCommandSQLiteImpl::Prepare()
{
    if (IsReleased())
        return E_UNEXPECTED;
    try {
        return PrepareImpl();
    } catch (const CVQError& e) {
        return e.GetCode();
    }
}

// The flag is tested, not m_stmt, because an empty text is validly prepared without a statement.
// SetText only stores the text, so on a prepared command a new text takes effect with the next
// Prepare().
HRESULT CCommandSQLiteImpl::EnsurePrepared() { return m_prepared ? S_OK : Prepare(); }

HRESULT CCommandSQLiteImpl::Reset()
{
    if (IsReleased())
        return E_UNEXPECTED;
    const HRESULT hr = EnsurePrepared();
    if (FAILED(hr))
        return hr;
    // sqlite3_reset always rewinds; what it returns is the outcome of the previous step,
    // which that step's caller was already given. Passing it on here would make a command
    // (and a record's INSERT) unusable after a single constraint violation.
    if (m_stmt)
        sqlite3_reset(m_stmt.get());
    return S_OK;
}

// Does not prepare by itself: without a statement it answers E_FAIL.
HRESULT CCommandSQLiteImpl::SetParam(int index, const VARIANT& value)
{
    if (IsReleased())
        return E_UNEXPECTED;
    sqlite3_stmt* s = m_stmt.get();
    if (!s || index < 0)
        return E_FAIL;
    // Callers count parameters from 0, SQLite from 1: index 0 binds ?1.
    const int p = index + 1;
    int rc = SQLITE_OK;
    switch (value.vt) {
    case VT_NULL: rc = sqlite3_bind_null(s, p); break;
    case VT_I2: rc = sqlite3_bind_int64(s, p, value.iVal); break;
    case VT_I4: rc = sqlite3_bind_int64(s, p, value.lVal); break;
    case VT_UI2: rc = sqlite3_bind_int64(s, p, value.uiVal); break;
    case VT_UI4: rc = sqlite3_bind_int64(s, p, static_cast<sqlite3_int64>(value.ulVal)); break;
    case VT_I8: rc = sqlite3_bind_int64(s, p, value.llVal); break;
    case VT_UI8: rc = sqlite3_bind_int64(s, p, static_cast<sqlite3_int64>(value.ullVal)); break;
    case VT_DATE: rc = sqlite3_bind_double(s, p, value.date); break;
    case VT_BSTR:
        m_textBuffer.clear();
        AppendUtf8(m_textBuffer, value.bstrVal);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the next text
        // parameter overwrites m_textBuffer.
        rc = sqlite3_bind_text(s, p, m_textBuffer.data(), static_cast<int>(m_textBuffer.size()), SQLITE_TRANSIENT);
        break;
    case VT_UNKNOWN: {
        auto blob = GetMemBlob(value);
        const BYTE* data = nullptr;
        ULONGLONG size = 0;
        // The length is passed on as an int, so 2147483647 bytes is the most that fits.
        if (!blob || FAILED(blob->GetData(&data, &size)) || size > 0x7FFFFFFFull)
            return E_FAIL;
        // A zero-length BLOB is bound as such; bind_blob with no data would store NULL.
        rc = size == 0 ? sqlite3_bind_zeroblob(s, p, 0)
                       : sqlite3_bind_blob(s, p, data, static_cast<int>(size), SQLITE_TRANSIENT);
        break;
    }
    default: return E_FAIL;
    }
    return rc == SQLITE_OK ? S_OK : E_FAIL;
}

HRESULT CCommandSQLiteImpl::SetParamText(int index, std::wstring_view text)
{
    if (IsReleased())
        return E_UNEXPECTED;
    sqlite3_stmt* s = m_stmt.get();
    if (!s || index < 0)
        return E_FAIL;
    m_textBuffer.clear();
    AppendUtf8(m_textBuffer, text);
    return sqlite3_bind_text(s, index + 1, m_textBuffer.data(), static_cast<int>(m_textBuffer.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK
               ? S_OK
               : E_FAIL;
}

// Binds without copying (SQLITE_STATIC): the caller must keep the bytes alive and unchanged until
// the parameter is bound anew or the statement is finalized. A null pointer is accepted only with
// size 0.
HRESULT CCommandSQLiteImpl::SetParamBlobRef(int index, const BYTE* data, std::size_t size)
{
    if (IsReleased())
        return E_UNEXPECTED;
    sqlite3_stmt* s = m_stmt.get();
    if (!s || index < 0 || size > 0x7FFFFFFFu || (size != 0 && !data))
        return E_FAIL;
    const int p = index + 1;
    // A zero-length BLOB is bound as such; bind_blob with no data would store NULL.
    const int rc = size == 0 ? sqlite3_bind_zeroblob(s, p, 0)
                             : sqlite3_bind_blob(s, p, data, static_cast<int>(size), SQLITE_STATIC);
    return rc == SQLITE_OK ? S_OK : E_FAIL;
}

HRESULT CCommandSQLiteImpl::GetSchema(std::shared_ptr<CTableSchemaI>& schema)
{
    if (IsReleased())
        return E_UNEXPECTED;
    if (!m_schema) {
        const HRESULT hr = Prepare();
        if (FAILED(hr))
            return hr;
    }
    schema = m_schema;
    return S_OK;
}

HRESULT CCommandSQLiteImpl::Execute()
{
    if (IsReleased())
        return E_UNEXPECTED;
    const HRESULT hr = EnsurePrepared();
    if (FAILED(hr))
        return hr;
    if (!m_stmt)
        return S_OK;
    const auto& manager = GetManager();
    // A successful read needs no report. A failed one is reported, since the error may have made
    // the engine roll back the transaction.
    if (!m_writes) {
        const int rc = sqlite3_step(m_stmt.get());
        if (rc == SQLITE_ROW || rc == SQLITE_DONE)
            return S_OK;
        manager->AfterStep(rc, false);
        return SQLiteResultToHResult(rc);
    }
    // Must come before the step: if the engine has already ended the transaction, the write would
    // otherwise run outside it and be committed on its own.
    if (const HRESULT refused = manager->BeforeWrite(); FAILED(refused))
        return refused;
    sqlite3* db = sqlite3_db_handle(m_stmt.get());
    // The running total is compared across the step. An UPDATE that matches no row leaves it at,
    // say, 40 both times, so the transaction is not marked as changed.
    const sqlite3_int64 before = sqlite3_total_changes64(db);
    const int rc = sqlite3_step(m_stmt.get());
    // A statement on rows changed something only when it counted rows; one on the schema
    // always did.
    manager->AfterStep(rc, !m_writesRows || sqlite3_total_changes64(db) != before);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? S_OK : SQLiteResultToHResult(rc);
}

// Built on first use and then shared by the record sets made from the same preparation.
std::shared_ptr<const SRecordColumns> CCommandSQLiteImpl::GetRecordColumns()
{
    if (!m_columns && m_schema)
        m_columns = MakeRecordColumns(*m_schema);
    return m_columns;
}

HRESULT CCommandSQLiteImpl::Execute(std::shared_ptr<CRecordSetI>& recordSet)
{
    if (IsReleased())
        return E_UNEXPECTED;
    const HRESULT hr = EnsurePrepared();
    if (FAILED(hr))
        return hr;
    // An empty text fails here, though the plain Execute() accepts it, because a record set needs
    // a statement to read from.
    if (!m_stmt)
        return E_FAIL;
    recordSet = std::make_shared<CRecordSetSQLiteFOImpl>(GetManager(), m_connection, m_stmt, GetRecordColumns());
    return S_OK;
}

void CCommandSQLiteImpl::ReleaseResources()
{
    // Final: from here on the calls that check IsReleased() answer E_UNEXPECTED. The connection
    // does this to its holders when it closes.
    MarkReleased();
    m_stmt.reset();
    m_schema.reset();
    m_columns.reset();
    m_prepared = false;
}

// Unlike ReleaseResources, this leaves the command usable: the text is kept and the next Execute,
// Reset or GetSchema prepares it again. Bound values are lost with the statement and must be set
// anew. The connection calls it before ending a transaction or savepoint.
void CCommandSQLiteImpl::ResetResources()
{
    m_stmt.reset();
    m_schema.reset();
    m_columns.reset();
    m_prepared = false;
}

} // namespace RKDB
