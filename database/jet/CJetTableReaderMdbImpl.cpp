#include "database/jet/CJetTableReaderMdbImpl.h"

#include "platform/win/StrConv.h"

#include <cstring>
#include <fstream>
#include <mdbtools.h>
#include <sys/stat.h>

namespace RKDB {

struct CJetTableReaderMdbImpl::SState {
    MdbHandle* mdb = nullptr;
    MdbTableDef* table = nullptr;
    MdbColumn* valueColumn = nullptr;
    std::vector<char> keyBuffer; // libmdb writes the key text here, NUL-terminated UTF-8
    int keyLength = 0;

    ~SState()
    {
        if (table)
            mdb_free_tabledef(table);
        if (mdb)
            mdb_close(mdb);
    }
};

namespace {

MdbColumn* FindColumn(MdbTableDef* table, const std::string& name, int& number)
{
    for (unsigned i = 0; i < table->num_cols; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        // Jet compares object names without regard to case.
        if (g_ascii_strcasecmp(col->name, name.c_str()) == 0) {
            number = static_cast<int>(i) + 1;
            return col;
        }
    }
    return nullptr;
}

// libmdb parses whatever it is given; a file is handed to it only when its header page
// names the Jet (or ACE) engine.
bool HasJetSignature(const std::string& file)
{
    char head[19] = {};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(head, sizeof head))
        return false;
    static const char kZero[4] = {0, 1, 0, 0};
    return std::memcmp(head, kZero, 4) == 0 &&
           (std::memcmp(head + 4, "Standard Jet DB", 15) == 0 || std::memcmp(head + 4, "Standard ACE DB", 15) == 0);
}

} // namespace

HRESULT CJetTableReaderMdbImpl::Open(const std::wstring& path, const std::wstring& table,
                                     const std::wstring& keyColumn, const std::wstring& valueColumn,
                                     std::shared_ptr<CJetTableReaderI>& out)
{
    out.reset();
    const std::string file = qbwin::WideToUtf8(path);
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    if (!S_ISREG(st.st_mode) || !HasJetSignature(file))
        return HRESULT_FROM_WIN32(ERROR_BAD_FORMAT);

    std::unique_ptr<CJetTableReaderMdbImpl> reader(new CJetTableReaderMdbImpl());
    reader->m_state = std::make_unique<SState>();
    SState& s = *reader->m_state;

    // libmdb checks the file's header page and refuses anything that is not Jet 3 or 4.
    s.mdb = mdb_open(file.c_str(), MDB_NOFLAGS);
    if (!s.mdb)
        return HRESULT_FROM_WIN32(ERROR_BAD_FORMAT);
    if (!mdb_read_catalog(s.mdb, MDB_TABLE))
        return HRESULT_FROM_WIN32(ERROR_BAD_FORMAT);
    std::string tableName = qbwin::WideToUtf8(table);
    s.table = mdb_read_table_by_name(s.mdb, tableName.data(), MDB_TABLE);
    if (!s.table)
        return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    if (!mdb_read_columns(s.table))
        return HRESULT_FROM_WIN32(ERROR_BAD_FORMAT);

    int keyNumber = 0;
    int valueNumber = 0;
    MdbColumn* key = FindColumn(s.table, qbwin::WideToUtf8(keyColumn), keyNumber);
    s.valueColumn = FindColumn(s.table, qbwin::WideToUtf8(valueColumn), valueNumber);
    if (!key || !s.valueColumn)
        return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    if (key->col_type != MDB_TEXT || s.valueColumn->col_type != MDB_BINARY)
        return HRESULT_FROM_WIN32(ERROR_INVALID_DATATYPE);

    // libmdb writes at most its bind size (with the NUL) into a bound buffer.
    s.keyBuffer.assign(s.mdb->bind_size + 1, '\0');
    if (mdb_bind_column(s.table, keyNumber, s.keyBuffer.data(), &s.keyLength) < 0)
        return HRESULT_FROM_WIN32(ERROR_BAD_FORMAT);

    out.reset(reader.release());
    return S_OK;
}

CJetTableReaderMdbImpl::~CJetTableReaderMdbImpl() = default;

HRESULT CJetTableReaderMdbImpl::ScanRows(const RowVisitor& visit)
{
    SState& s = *m_state;
    if (!mdb_rewind_table(s.table))
        return E_FAIL;
    while (mdb_fetch_row(s.table)) {
        s.keyBuffer.back() = '\0';
        const std::wstring name = qbwin::Utf8ToWide(s.keyBuffer.data());
        // A BINARY value lies in the page just read; its place comes from the file, so it
        // is checked against the page buffer before a byte is touched.
        const int start = s.valueColumn->cur_value_start;
        const int len = s.valueColumn->cur_value_len;
        const bool inPage = start >= 0 && len >= 0 && static_cast<std::size_t>(start) + len <= MDB_PGSIZE;
        if (!inPage)
            return HRESULT_FROM_WIN32(ERROR_BAD_FORMAT);
        const BYTE* value = len > 0 ? s.mdb->pg_buf + start : nullptr;
        if (!visit(name, value, static_cast<std::size_t>(len)))
            break;
    }
    return S_OK;
}

} // namespace RKDB
