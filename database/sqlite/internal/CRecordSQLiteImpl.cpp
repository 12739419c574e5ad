/*
 * Keeps one row of a table as VARIANT values and writes the changed ones back through
 * parameterised commands. BindToRow makes values load lazily from a statement's current row and
 * Update write to that row; BindToNewRow makes Update insert or replace. Both wipe the change
 * marks, SetValue sets them again, and Update turns them into a command that is cached per set of
 * changed columns. A detached copy holds its values itself and outlives the statement's row. After
 * ReleaseResources the value and write calls answer E_UNEXPECTED.
 */
#include "database/sqlite/internal/CRecordSQLiteImpl.h"

#include "core/errors/VQError.h"
#include "database/interfaces/CCommandI.h"
#include "database/interfaces/CConnectionI.h"
#include "database/interfaces/CMemBLOBPtr.h"
#include "platform/win/StrConv.h"

#include <sqlite3.h>

namespace RKDB {

namespace {

// Loaded means that m_values already holds the column's answer, so the statement is not asked.
// Changed means that the column belongs to the next write; it also keeps LoadValue from
// overwriting what the caller set.
constexpr DWORD kMarkLoaded = 1;
constexpr DWORD kMarkChanged = 2;

} // namespace

CRecordSQLiteImpl::CRecordSQLiteImpl(std::shared_ptr<CSQLiteResourceManagerI> manager,
                                     std::shared_ptr<CConnectionI> connection,
                                     std::shared_ptr<const SRecordColumns> columns, std::wstring table)
    : CSQLiteResourceHolder(std::move(manager)), m_connection(std::move(connection)), m_columns(std::move(columns)),
      m_table(std::move(table))
{
    const std::size_t n = static_cast<std::size_t>(m_columns->Count());
    m_values.resize(n);
    m_marks.assign(n, kMarkLoaded);
    // One bit per column, rounded up to whole 64-bit words: 64 columns need (64 + 63) / 64 = 1
    // word, 70 columns need 133 / 64 = 2.
    m_mask.assign((n + 63) / 64, 0);
}

CRecordSQLiteImpl::~CRecordSQLiteImpl() { UnregisterHolder(); }

// Forgets everything tied to one row. The column hint and the prepared commands stay, because they
// depend on the columns and not on the row.
void CRecordSQLiteImpl::ClearValues(DWORD marks)
{
    for (VARIANT& v : m_values)
        VariantClear(&v);
    std::fill(m_marks.begin(), m_marks.end(), marks);
    std::fill(m_mask.begin(), m_mask.end(), 0);
    m_sizes.clear();
    m_rowId = 0;
}

void CRecordSQLiteImpl::BindToRow(StmtPtr stmt)
{
    // Taken before the move below, which leaves the parameter empty.
    m_onRow = static_cast<bool>(stmt);
    m_stmt = std::move(stmt);
    // With a statement no column counts as loaded, so each is fetched when first asked for.
    // Without one they all count as loaded and read as empty.
    ClearValues(m_stmt ? 0 : kMarkLoaded);
}

void CRecordSQLiteImpl::BindToNewRow(bool replace)
{
    m_stmt.reset();
    m_onRow = false;
    m_replace = replace;
    ClearValues(kMarkLoaded);
}

int CRecordSQLiteImpl::FindColumn(std::wstring_view name)
{
    // Writers set the columns of row after row in the same order: the column after the
    // last one found is the likely next.
    const int count = m_columns->Count();
    // With columns A, B, C set in that order, finding A leaves the hint at 1, so B matches here at
    // once and moves it to 2. After C the hint equals the count, and the next row's A goes through
    // the full search, which sets it back to 1.
    if (m_findHint < count) {
        // Inline comparison: names are short, a library call per column costs more.
        const std::wstring& hinted = m_columns->names[static_cast<std::size_t>(m_findHint)];
        if (hinted.size() == name.size()) {
            std::size_t k = 0;
            while (k < name.size() && hinted[k] == name[k])
                ++k;
            if (k == name.size())
                return m_findHint++;
        }
    }
    const int i = m_columns->Find(name);
    if (i >= 0)
        m_findHint = i + 1;
    return i;
}

HRESULT CRecordSQLiteImpl::CheckColumn(int column) const
{
    if (IsReleased())
        return E_UNEXPECTED;
    if (column < 0 || column >= m_columns->Count())
        return E_INVALIDARG;
    return S_OK;
}

// Fills m_values for one column at most once per bound row. The loaded mark is set only on
// success, so a column that failed is tried again at the next request.
HRESULT CRecordSQLiteImpl::LoadValue(int column)
{
    const std::size_t i = static_cast<std::size_t>(column);
    if (m_marks[i] & (kMarkLoaded | kMarkChanged))
        return S_OK;
    sqlite3_stmt* s = m_stmt.get();
    VARIANT& v = m_values[i];
    VariantClear(&v);
    if (!s) {
        m_marks[i] |= kMarkLoaded;
        return S_OK;
    }
    // Asked before any of the value getters, since SQLite leaves the reported type undefined once
    // a getter has converted the value.
    const int storageClass = sqlite3_column_type(s, column);
    if (storageClass == SQLITE_NULL) {
        v.vt = VT_NULL;
        m_marks[i] |= kMarkLoaded;
        return S_OK;
    }
    int type = m_columns->types[i];
    const bool number = type == adSmallInt || type == adInteger || type == adBigInt || type == adDouble ||
                        type == adDBTimeStamp;
    const bool numberStored = storageClass == SQLITE_INTEGER || storageClass == SQLITE_FLOAT;
    // Text "abc" in an adInteger column takes this branch and comes back as a VT_BSTR. The integer
    // 5 in an adWChar column does not: it goes on to the text case and reads as "5".
    if ((!number && type != adBinary && type != adWChar) || (number && !numberStored)) {
        // NUMERIC affinity, a code this layer does not read, or text or bytes that another
        // program left in a number column: the value as it is stored, never an empty value
        // or a made-up 0.
        switch (storageClass) {
        case SQLITE_INTEGER: type = adBigInt; break;
        case SQLITE_FLOAT: type = adDouble; break;
        case SQLITE_TEXT: type = adWChar; break;
        default: type = adBinary; break;
        }
    }
    switch (type) {
    case adSmallInt:
    case adInteger:
    case adBigInt:
        v.vt = VT_I8;
        v.llVal = sqlite3_column_int64(s, column);
        break;
    case adDouble:
        v.vt = VT_R8;
        v.dblVal = sqlite3_column_double(s, column);
        break;
    case adDBTimeStamp:
        v.vt = VT_DATE;
        v.date = sqlite3_column_double(s, column);
        break;
    case adBinary: {
        // A zero-length BLOB is a value of its own, not an error: it reads back empty.
        const void* data = sqlite3_column_blob(s, column);
        // The size is asked after the blob pointer, so that it describes the same form of the
        // value. For a zero-length BLOB SQLite gives a null pointer, which is why null is an error
        // only when the size is above 0.
        const int size = sqlite3_column_bytes(s, column);
        if (size < 0 || (size > 0 && !data))
            return E_FAIL;
        const BYTE* bytes = static_cast<const BYTE*>(data);
        v = MakeBlobVariant(MakeBlobBuffer(std::vector<BYTE>(bytes, bytes + size)), static_cast<ULONGLONG>(size));
        break;
    }
    default: { // adWChar
        const unsigned char* text = sqlite3_column_text(s, column);
        // SQL NULL was answered earlier, so a null pointer here means that SQLite could not
        // produce the text.
        if (!text)
            return E_FAIL;
        const int size = sqlite3_column_bytes(s, column);
        v.vt = VT_BSTR;
        v.bstrVal = qbwin::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)));
        break;
    }
    }
    m_marks[i] |= kMarkLoaded;
    return S_OK;
}

HRESULT CRecordSQLiteImpl::GetValue(std::wstring_view column, VARIANT& value)
{
    if (IsReleased())
        return E_UNEXPECTED;
    const int i = FindColumn(column);
    return i < 0 ? E_INVALIDARG : GetValue(i, value);
}

// On any failure the caller's value is left as it was.
HRESULT CRecordSQLiteImpl::GetValue(int column, VARIANT& value)
{
    HRESULT hr = CheckColumn(column);
    if (SUCCEEDED(hr))
        hr = LoadValue(column);
    if (SUCCEEDED(hr))
        value = m_values[static_cast<std::size_t>(column)];
    return hr;
}

HRESULT CRecordSQLiteImpl::SetValue(std::wstring_view column, const VARIANT& value)
{
    if (IsReleased())
        return E_UNEXPECTED;
    const int i = FindColumn(column);
    return i < 0 ? E_INVALIDARG : SetValue(i, value);
}

// Only records the value; nothing reaches the database before Update.
HRESULT CRecordSQLiteImpl::SetValue(int column, const VARIANT& value)
{
    const HRESULT hr = CheckColumn(column);
    if (FAILED(hr))
        return hr;
    const std::size_t i = static_cast<std::size_t>(column);
    m_values[i] = value;
    m_marks[i] |= kMarkChanged;
    // Must change together with the mark above: the SQL text and the parameters follow the marks,
    // while the command is looked up by this mask. Column 70, for example, sets bit 6 of word 1.
    m_mask[i / 64] |= std::uint64_t{1} << (i % 64);
    return S_OK;
}

HRESULT CRecordSQLiteImpl::GetValueSize(std::wstring_view column, ULONGLONG& size)
{
    if (IsReleased())
        return E_UNEXPECTED;
    const int i = FindColumn(column);
    return i < 0 ? E_INVALIDARG : GetValueSize(i, size);
}

HRESULT CRecordSQLiteImpl::GetValueSize(int column, ULONGLONG& size)
{
    const HRESULT hr = CheckColumn(column);
    if (FAILED(hr))
        return hr;
    // Asks the statement without loading the value. The size is in bytes, and for a number SQLite
    // gives the length of its text form, so 1234 counts as 4. A value set by the caller does not
    // alter the answer.
    if (m_stmt)
        size = static_cast<ULONGLONG>(sqlite3_column_bytes(m_stmt.get(), column));
    else if (static_cast<std::size_t>(column) < m_sizes.size())
        size = m_sizes[static_cast<std::size_t>(column)];
    else
        size = 0;
    return S_OK;
}

HRESULT CRecordSQLiteImpl::GetRowID(LONGLONG& rowId)
{
    if (IsReleased())
        return E_UNEXPECTED;
    // Zero stands for "not known yet". After an insert Update has normally filled in the id, so it
    // is available even when the columns include no rowid.
    if (m_rowId == 0) {
        const int col = m_columns->rowIdColumn;
        if (col < 0)
            return E_FAIL;
        VARIANT v;
        const HRESULT hr = GetValue(col, v);
        if (FAILED(hr) || (v.vt != VT_I8 && v.vt != VT_UI8))
            return E_FAIL;
        m_rowId = v.llVal;
    }
    rowId = m_rowId;
    return S_OK;
}

// With name and age changed in table T this gives "INSERT INTO T ( name , age ) VALUES ( ?,?)". At
// least one column must have been set, since SQLite does not parse an empty column list.
std::wstring CRecordSQLiteImpl::BuildInsertText() const
{
    std::wstring names, marks;
    for (std::size_t i = 0; i < m_marks.size(); ++i) {
        if (!(m_marks[i] & kMarkChanged))
            continue;
        if (!names.empty()) {
            names += L" , ";
            marks += L",";
        }
        names += m_columns->names[i];
        marks += L"?";
    }
    return (m_replace ? L"REPLACE INTO " : L"INSERT INTO ") + m_table + L" ( " + names + L" ) VALUES ( " + marks + L")";
}

// Placeholders stand in column order with the rowid last, the order in which Update binds: "UPDATE
// T SET name=? , age=? where rowid=?" takes parameters 0, 1 and 2.
std::wstring CRecordSQLiteImpl::BuildUpdateText() const
{
    // The rowid travels as a parameter like every other value, so one prepared UPDATE
    // serves every row with the same changed columns.
    std::wstring sets;
    for (std::size_t i = 0; i < m_marks.size(); ++i) {
        if (!(m_marks[i] & kMarkChanged))
            continue;
        if (!sets.empty())
            sets += L" , ";
        sets += m_columns->names[i] + L"=?";
    }
    return L"UPDATE " + m_table + L" SET " + sets + L" where rowid=?";
}

HRESULT CRecordSQLiteImpl::GetWriteCommand(bool insert, std::shared_ptr<CCommandI>& command)
{
    // The same mask means a different statement for each kind of write, hence three maps. For that
    // reason the shortcut below compares the map as well as the mask.
    CommandMap& map = !insert ? m_updateCommands : (m_replace ? m_replaceCommands : m_insertCommands);
    if (m_lastMap == &map && m_lastCommand && m_lastMask == m_mask) {
        command = m_lastCommand;
        // A cached command may have run before, so it is reset before Update gives it new
        // parameters.
        return command->Reset();
    }
    auto found = map.find(m_mask);
    if (found != map.end()) {
        command = found->second;
        m_lastMap = &map;
        m_lastMask = m_mask;
        m_lastCommand = command;
        return command->Reset();
    }
    auto fresh = m_connection->CreateCommand();
    fresh->SetText(insert ? BuildInsertText() : BuildUpdateText());
    const HRESULT hr = fresh->Prepare();
    if (FAILED(hr))
        return hr;
    // Stored only once prepared, so a command that failed to prepare is built anew by the next
    // Update.
    map.emplace(m_mask, fresh);
    m_lastMap = &map;
    m_lastMask = m_mask;
    m_lastCommand = fresh;
    command = std::move(fresh);
    return S_OK;
}

// Marks and values survive the write: a second Update without a new binding writes the same
// columns again, and on a new-row record it inserts another row.
HRESULT CRecordSQLiteImpl::Update()
{
    if (IsReleased())
        return E_UNEXPECTED;
    const bool insert = !m_onRow;
    LONGLONG rowId = 0;
    if (!insert && FAILED(GetRowID(rowId)))
        return E_FAIL;
    std::shared_ptr<CCommandI> command;
    if (FAILED(GetWriteCommand(insert, command)))
        return E_FAIL;
    int param = 0;
    // The same walk over the marks as in the text builders, so that each value meets its own
    // placeholder.
    for (std::size_t i = 0; i < m_marks.size(); ++i) {
        if ((m_marks[i] & kMarkChanged) && FAILED(command->SetParam(param++, m_values[i])))
            return E_FAIL;
    }
    if (!insert) {
        VARIANT id;
        id.vt = VT_I8;
        id.llVal = rowId;
        if (FAILED(command->SetParam(param, id)))
            return E_FAIL;
    }
    const HRESULT hr = command->Execute();
    if (SUCCEEDED(hr) && insert) {
        sqlite3* db = GetDBHandle();
        // SQLite keeps this id per connection, so it has to be read before another insert on the
        // connection replaces it.
        m_rowId = db ? sqlite3_last_insert_rowid(db) : 0;
    }
    return hr;
}

HRESULT CRecordSQLiteImpl::MakeDetachedCopy(std::shared_ptr<CRecordSQLiteImpl>& copy)
{
    if (IsReleased() || !m_stmt)
        return E_UNEXPECTED;
    const int n = m_columns->Count();
    // Every column is loaded while the statement still stands on the row; afterwards its values
    // could no longer be fetched.
    for (int i = 0; i < n; ++i) {
        const HRESULT hr = LoadValue(i);
        if (FAILED(hr))
            return hr;
    }
    LONGLONG rowId = 0;
    if (m_columns->rowIdColumn >= 0 && FAILED(GetRowID(rowId)))
        return E_FAIL;
    // The constructor marks all columns as loaded, so the copy never looks for a statement.
    // Without a rowid column its id stays 0: it can be read, but its Update fails.
    auto detached = std::make_shared<CRecordSQLiteImpl>(GetManager(), m_connection, m_columns, m_table);
    detached->m_onRow = true;
    detached->m_values = m_values;
    detached->m_rowId = rowId;
    detached->m_sizes.resize(static_cast<std::size_t>(n));
    // Comes after the loading above, because asking for a number's size makes SQLite convert it to
    // text.
    for (int i = 0; i < n; ++i)
        detached->m_sizes[static_cast<std::size_t>(i)] = static_cast<ULONGLONG>(sqlite3_column_bytes(m_stmt.get(), i));
    copy = std::move(detached);
    return S_OK;
}

// Drops this record's own reference to the statement; values already loaded stay in memory but are
// refused from here on.
void CRecordSQLiteImpl::ReleaseResources()
{
    MarkReleased();
    m_stmt.reset();
}

} // namespace RKDB
