// The storage tree kept in a catalogue's table ("tblCMStorage"), over rows that the input
// crafts as a damaged or hostile file may hold them: any row ids (0 and negative too),
// parent links that loop, duplicate and odd names, unexpected declared column types and
// missing columns. The tree is walked, its files read, copied into a fresh table with the
// storage's own writers and compared, and then elements are written, renamed and deleted;
// a deletion takes exactly the element's own subtree or nothing.

#include "database/sqlite/CDBEngineSQLiteImpl.h"
#include "database/sqlite/CSQLiteResourceManagerI.h"
#include "database/streams/CStgEnum.h"
#include "database/tablestorage/CStorageImpl.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/win/StrConv.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

// The SQL strings in the helpers spell this name out, so both have to change together.
const wchar_t kTable[] = L"tblCMStorage";

// One row of the table, used both for rows crafted from the input and for rows dumped by the seed
// writer.
struct SRow {
    std::int64_t id = 0;
    std::int64_t parent = 0;
    std::string title;
    std::int64_t attrs = 0;
    // Separates a NULL content from an empty one: when this is false, content is ignored and NULL
    // is bound.
    bool hasContent = false;
    std::string content;
};

// One element as the walk hands it out. The folder is the path from the root, empty for elements
// directly below it. The shared pointer keeps the containing storage alive, so that the element
// can be opened, renamed or deleted by name long after the walk.
struct SElement {
    std::wstring folder, name;
    LONG kind = 0;
    std::shared_ptr<CVQStorageI> containing;
};

// Gives the raw database handle, so that rows can be planted and inspected without going through
// the storage under test. The cast is to a reference and throws if the connection is not an SQLite
// one. The handle still belongs to the connection and must not be used after its Close.
sqlite3* Handle(RKDB::CConnectionI& connection)
{
    return dynamic_cast<RKDB::CSQLiteResourceManagerI&>(connection).GetDBHandle();
}

void Exec(sqlite3* db, const std::string& sql) { QB_FUZZ_CHECK(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK); }

// The low two bits of schema choose the declared type of the content, bit 4 makes the title TEXT
// instead of VARCHAR, and bit 8 leaves out NUM_Attrs. Schema 13 (8 + 4 + 1), for example, gives a
// TEXT title, a BLOB content and no attributes column.
void MakeTable(sqlite3* db, std::uint8_t schema)
{
    static const char* const kContentTypes[] = {"BINARY", "BLOB", "", "TEXT"};
    std::string sql = "CREATE TABLE tblCMStorage (ID_Parent BIGINT, STR_Title ";
    sql += (schema & 4) ? "TEXT" : "VARCHAR";
    if (!(schema & 8))
        sql += ", NUM_Attrs BIGINT";
    sql += std::string(", BIN_Content ") + kContentTypes[schema & 3] + ")";
    Exec(db, sql);
    Exec(db, "CREATE INDEX IDX_ID_Parent ON tblCMStorage(ID_Parent)");
    Exec(db, "CREATE INDEX IDX_STR_Title ON tblCMStorage(STR_Title)");
}

// Row ids from the input may repeat; OR REPLACE lets the later row win instead of failing the
// insert. The caller must pass withAttrs to match the schema given to MakeTable, or the statement
// does not prepare.
void InsertRow(sqlite3* db, const SRow& row, bool withAttrs)
{
    const char* sql = withAttrs
        ? "INSERT OR REPLACE INTO tblCMStorage(rowid,ID_Parent,STR_Title,NUM_Attrs,BIN_Content) VALUES(?,?,?,?,?)"
        : "INSERT OR REPLACE INTO tblCMStorage(rowid,ID_Parent,STR_Title,BIN_Content) VALUES(?,?,?,?)";
    sqlite3_stmt* stmt = nullptr;
    QB_FUZZ_CHECK(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK);
    int i = 1;
    sqlite3_bind_int64(stmt, i++, row.id);
    sqlite3_bind_int64(stmt, i++, row.parent);
    // The length is passed explicitly, so a title with zero bytes inside is stored whole. The
    // bytes are bound as they came and need not be valid UTF-8.
    sqlite3_bind_text(stmt, i++, row.title.data(), static_cast<int>(row.title.size()), SQLITE_TRANSIENT);
    if (withAttrs)
        sqlite3_bind_int64(stmt, i++, row.attrs);
    // An empty string still has a non-null data pointer, so empty content is stored as a
    // zero-length blob and not as NULL. The index is whatever the earlier binds left, as this is
    // the last parameter in both statements.
    if (row.hasContent)
        sqlite3_bind_blob(stmt, i, row.content.data(), static_cast<int>(row.content.size()), SQLITE_TRANSIENT);
    else
        sqlite3_bind_null(stmt, i);
    QB_FUZZ_CHECK(sqlite3_step(stmt) == SQLITE_DONE);
    sqlite3_finalize(stmt);
}

// rowid -> parent of every row of the table.
std::map<std::int64_t, std::int64_t> RawRows(sqlite3* db)
{
    std::map<std::int64_t, std::int64_t> rows;
    sqlite3_stmt* stmt = nullptr;
    QB_FUZZ_CHECK(sqlite3_prepare_v2(db, "SELECT rowid, ID_Parent FROM tblCMStorage", -1, &stmt, nullptr) == SQLITE_OK);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        rows[sqlite3_column_int64(stmt, 0)] = sqlite3_column_int64(stmt, 1);
    sqlite3_finalize(stmt);
    return rows;
}

// The row a storage finds for a name below a node, as the storage itself asks.
std::optional<std::int64_t> FindRow(sqlite3* db, std::int64_t parent, const std::wstring& name)
{
    sqlite3_stmt* stmt = nullptr;
    QB_FUZZ_CHECK(sqlite3_prepare_v2(db, "select ID_Parent,STR_Title, rowid  from tblCMStorage where ID_Parent=? AND STR_Title=?",
                                     -1, &stmt, nullptr) == SQLITE_OK);
    const std::string utf8 = qbwin::WideToUtf8(name);
    sqlite3_bind_int64(stmt, 1, parent);
    sqlite3_bind_text(stmt, 2, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    std::optional<std::int64_t> row;
    // With duplicate names only the first row returned counts, so the query has to pick the same
    // one as the storage does.
    if (sqlite3_step(stmt) == SQLITE_ROW)
        row = sqlite3_column_int64(stmt, 2);
    sqlite3_finalize(stmt);
    return row;
}

// The rows a deletion of row must take; nothing when the subtree is damaged (a row id of
// 0 or below, or a row met twice: the element would be its own ancestor).
std::optional<std::set<std::int64_t>> Subtree(const std::map<std::int64_t, std::int64_t>& rows, std::int64_t row)
{
    if (row <= 0)
        return std::nullopt;
    std::set<std::int64_t> taken{row};
    std::vector<std::int64_t> todo{row};
    while (!todo.empty()) {
        const std::int64_t node = todo.back();
        todo.pop_back();
        // Scans all rows for children of the node. With 1 below 0, 2 below 1 and 3 below 2,
        // starting at 1 takes {1, 2, 3}. If the parent of 1 were 3 instead, 1 would be met a
        // second time and the result would be nothing. The scan per node stays cheap because the
        // table starts with at most 47 rows.
        for (const auto& [id, parent] : rows) {
            if (parent != node)
                continue;
            if (id <= 0 || !taken.insert(id).second)
                return std::nullopt;
            todo.push_back(id);
        }
    }
    return taken;
}

// Returns false only when the file cannot be opened, which callers treat as an ordinary outcome.
// Once it is open, a failing size query, a failing read or a short read fails the check. The
// previous content of the string is replaced.
bool ReadFile(CVQStorageI& storage, const std::wstring& name, std::string& content)
{
    std::shared_ptr<CVQFileI> file;
    if (FAILED(storage.CreateFile(name, VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file)))
        return false;
    LONGLONG size = 0;
    QB_FUZZ_CHECK(SUCCEEDED(file->GetSize(size)));
    content.assign(static_cast<std::size_t>(size), '\0');
    DWORD read = 0;
    // An empty file is not read at all; the count then stays 0 and still matches the size below.
    QB_FUZZ_CHECK(size == 0 || SUCCEEDED(file->Read(content.data(), static_cast<DWORD>(size), &read)));
    QB_FUZZ_CHECK(read == static_cast<DWORD>(size));
    return true;
}

// Collects the elements in the order the enumerator gives them. A storage error ends the walk
// quietly, and what was found up to then is returned, since a damaged table may stop it at any
// point. The limit is the greatest number of elements the caller accepts.
std::vector<SElement> Walk(const std::shared_ptr<CVQStorageI>& root, std::size_t limit)
{
    std::vector<SElement> elements;
    try {
        StgEnumHlpr::CStgEnum walk(root);
        SElement e;
        while (walk.Next(e.name, e.folder, e.kind, e.containing) == S_OK) {
            elements.push_back(e);
            // Each row is handed out at most once: a loop in the table never makes the walk endless.
            QB_FUZZ_CHECK(elements.size() <= limit);
        }
    } catch (const CVQError&) {
    }
    return elements;
}

// Copies the walked tree into a fresh storage with the storage's own writers; false when
// the tree cannot be copied as it stands (duplicate or invalid names).
bool Copy(const std::vector<SElement>& elements, const std::shared_ptr<CVQStorageI>& target)
{
    // Maps each folder path already copied to its new storage, with the empty path for the target
    // itself. A storage must therefore come before its contents in the list; an element whose
    // folder is not known yet ends the copy.
    std::map<std::wstring, std::shared_ptr<CVQStorageI>> folders{{L"", target}};
    for (const SElement& e : elements) {
        auto parent = folders.find(e.folder);
        if (parent == folders.end())
            return false;
        const std::wstring path = e.folder.empty() ? e.name : e.folder + L"\\" + e.name;
        if (e.kind == VQSTG_ELEM_STORAGE) {
            std::shared_ptr<CVQStorageI> sub;
            if (FAILED(parent->second->CreateStorage(e.name, VQSTG_CREATE_NEW, sub)))
                return false;
            // The key is the full path, the form in which later elements name their folder:
            // "Nested" inside "Profiles" is filed under "Profiles\Nested".
            folders[path] = sub;
        } else {
            std::string content;
            if (!ReadFile(*e.containing, e.name, content))
                return false;
            std::shared_ptr<CVQFileI> file;
            if (FAILED(parent->second->CreateFile(e.name, VQSTG_ACCESS_WRITE, VQSTG_CREATE_NEW, file)))
                return false;
            DWORD written = 0;
            // A refused name only ends the copy, but once the file is created, writing and closing
            // it must succeed.
            QB_FUZZ_CHECK(content.empty() ||
                          SUCCEEDED(file->Write(content.data(), static_cast<DWORD>(content.size()), &written)));
            QB_FUZZ_CHECK(SUCCEEDED(file->Close()));
        }
    }
    return true;
}

// Compares position by position, so the copy must also be walked in the same order as the
// original. The walk is limited to the original count, and a surplus element already fails there.
void CheckCopy(const std::vector<SElement>& original, const std::shared_ptr<CVQStorageI>& copy)
{
    const std::vector<SElement> again = Walk(copy, original.size());
    QB_FUZZ_CHECK(again.size() == original.size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        QB_FUZZ_CHECK(again[i].name == original[i].name && again[i].folder == original[i].folder &&
                      again[i].kind == original[i].kind);
        if (again[i].kind != VQSTG_ELEM_FILE)
            continue;
        std::string a, b;
        // Both sides are read through their own containing storage, so the contents are compared
        // as the storage delivers them and not as raw column values.
        QB_FUZZ_CHECK(ReadFile(*original[i].containing, original[i].name, a));
        QB_FUZZ_CHECK(ReadFile(*again[i].containing, again[i].name, b));
        QB_FUZZ_CHECK(a == b);
    }
}

// The order matters: the table is recorded and the row looked up before the deletion, because
// afterwards neither could be recovered. What should go is worked out from the earlier record by
// Subtree, independently of the storage's own code.
void Delete(sqlite3* db, const SElement& e)
{
    // The row id of the containing node is offered by the concrete class, and FindRow needs it as
    // the parent.
    auto* containing = dynamic_cast<RKDB::CStorageImpl*>(e.containing.get());
    QB_FUZZ_CHECK(containing);
    const auto before = RawRows(db);
    const std::optional<std::int64_t> row = FindRow(db, containing->GetNodeRowID(), e.name);
    const HRESULT hr = e.containing->DeleteElement(e.name);
    const auto after = RawRows(db);
    const auto subtree = row ? Subtree(before, *row) : std::nullopt;
    // If the row is not found or its subtree is damaged, nothing may be gone even when the call
    // reports success. A failed call may likewise leave no partial deletion behind.
    if (!subtree || FAILED(hr)) {
        // Refused (or not found): nothing is gone.
        QB_FUZZ_CHECK(after == before);
        return;
    }
    // The count and the loop work together: no row of the subtree is left, and the number of
    // missing rows shows that no other row went with them. Deleting 1 from rows 1, 2 (below 1) and
    // 3 takes two rows, so one must remain, and it must be 3.
    QB_FUZZ_CHECK(after.size() + subtree->size() == before.size());
    for (const auto& [id, parent] : after)
        QB_FUZZ_CHECK(!subtree->count(id));
}

// The element may have been deleted or renamed by an earlier operation, so a file that no longer
// opens is skipped. One that could be read must also open for writing.
void Append(const SElement& e, const std::string& more)
{
    std::string before;
    if (e.kind != VQSTG_ELEM_FILE || !ReadFile(*e.containing, e.name, before))
        return;
    std::shared_ptr<CVQFileI> file;
    QB_FUZZ_CHECK(SUCCEEDED(e.containing->CreateFile(e.name, VQSTG_ACCESS_WRITE, VQSTG_OPEN_EXISTING, file)));
    // Moves to the end so that the new bytes follow the old ones, which the comparison with before
    // + more relies on.
    QB_FUZZ_CHECK(SUCCEEDED(file->Seek(0, FILE_END)));
    DWORD written = 0;
    QB_FUZZ_CHECK(more.empty() || SUCCEEDED(file->Write(more.data(), static_cast<DWORD>(more.size()), &written)));
    QB_FUZZ_CHECK(SUCCEEDED(file->Close()));
    std::string after;
    QB_FUZZ_CHECK(ReadFile(*e.containing, e.name, after));
    QB_FUZZ_CHECK(after == before + more);
}

} // namespace

// The input holds a schema byte, a row count, the rows, and then operations until it runs out. The
// encode lambda of the seed writer produces the same layout, so the two must change together.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qbfuzz::CInput input(data, size);
    const std::uint8_t schema = input.Byte();
    std::vector<SRow> rows(input.Byte() % 48);
    for (SRow& row : rows) {
        // The cast to a signed byte gives ids from -128 to 127, so 0xFF becomes -1. The narrow
        // range makes repeated ids and looping parent links likely.
        row.id = static_cast<std::int8_t>(input.Byte());
        row.parent = static_cast<std::int8_t>(input.Byte());
        row.title = input.Bytes();
        // Bit 1 is the attribute value and bit 2 says whether there is content. The content is
        // read from the input in either case, so the layout of a row does not depend on its flags.
        const std::uint8_t flags = input.Byte();
        row.attrs = flags & 1;
        row.hasContent = (flags & 2) != 0;
        row.content = input.Bytes();
    }

    auto connection = RKDB::CDBEngineSQLiteImpl().CreateConnection();
    QB_FUZZ_CHECK(connection->Open(L":memory:") == S_OK);
    sqlite3* db = Handle(*connection);
    MakeTable(db, schema);
    for (const SRow& row : rows)
        InsertRow(db, row, !(schema & 8));

    std::shared_ptr<CVQStorageI> root;
    if (FAILED(RKDB::OpenTableStorage(connection, kTable, true, root))) {
        QB_FUZZ_CHECK(schema & 8); // only the table with a missing column is refused
        return 0;
    }
    // The limit is counted in the table and not taken from the vector, since rows with a repeated
    // id have replaced one another.
    const std::vector<SElement> elements = Walk(root, RawRows(db).size());
    // The copy goes to a database of its own (index names are unique per database).
    auto copyConnection = RKDB::CDBEngineSQLiteImpl().CreateConnection();
    QB_FUZZ_CHECK(copyConnection->Open(L":memory:") == S_OK);
    std::shared_ptr<CVQStorageI> copy;
    // This database has no table yet, unlike the first one, where MakeTable ran before the storage
    // was opened.
    QB_FUZZ_CHECK(RKDB::OpenTableStorage(copyConnection, kTable, false, copy) == S_OK);
    // A copy that stopped halfway is not compared.
    if (Copy(elements, copy))
        CheckCopy(elements, copy);

    // The list is not refreshed between operations, so it can name elements that are already gone
    // or renamed; the helpers have to cope with that. The test for an empty list also guards the
    // modulo below.
    while (!input.Empty() && !elements.empty()) {
        const std::uint8_t op = input.Byte();
        const SElement& e = elements[input.Byte() % elements.size()];
        switch (op % 3) {
        case 0: Delete(db, e); break;
        case 1: Append(e, input.Bytes()); break;
        default: {
            const std::wstring newName = qbwin::Utf8ToWide(input.Bytes());
            // A refused rename is accepted, whatever the new name is. After a successful one the
            // element must be found under the new name.
            if (SUCCEEDED(e.containing->RenameElement(e.name, newName)))
                QB_FUZZ_CHECK(e.containing->GetElementInfo(newName, 0, nullptr));
            break;
        }
        }
    }
    root.reset();
    copy.reset();
    connection->Close();
    copyConnection->Close();
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    // A tree made by the storage itself, dumped row by row.
    auto connection = RKDB::CDBEngineSQLiteImpl().CreateConnection();
    QB_FUZZ_CHECK(connection->Open(L":memory:") == S_OK);
    std::shared_ptr<CVQStorageI> root;
    QB_FUZZ_CHECK(RKDB::OpenTableStorage(connection, kTable, false, root) == S_OK);
    auto put = [](CVQStorageI& s, const std::wstring& name, const std::string& text) {
        std::shared_ptr<CVQFileI> f;
        QB_FUZZ_CHECK(s.CreateFile(name, VQSTG_ACCESS_WRITE, VQSTG_CREATE_ALWAYS, f) == S_OK);
        DWORD n = 0;
        if (!text.empty())
            f->Write(text.data(), static_cast<DWORD>(text.size()), &n);
        QB_FUZZ_CHECK(f->Close() == S_OK);
    };
    std::shared_ptr<CVQStorageI> profiles, nested;
    QB_FUZZ_CHECK(root->CreateStorage(L"Profiles", VQSTG_CREATE_NEW, profiles) == S_OK);
    QB_FUZZ_CHECK(profiles->CreateStorage(L"Nested \u00e9", VQSTG_CREATE_NEW, nested) == S_OK);
    put(*root, L"readme", "precious data");
    // The length is given because the text contains zero bytes, at which a plain C string would
    // end.
    put(*profiles, L"default.prof", std::string("PROF\x01\x00\x00\x00", 8));
    put(*nested, L"empty", "");

    sqlite3* db = Handle(*connection);
    sqlite3_stmt* stmt = nullptr;
    QB_FUZZ_CHECK(sqlite3_prepare_v2(db, "SELECT rowid, ID_Parent, STR_Title, NUM_Attrs, BIN_Content FROM tblCMStorage",
                                     -1, &stmt, nullptr) == SQLITE_OK);
    std::vector<SRow> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        SRow row;
        row.id = sqlite3_column_int64(stmt, 0);
        row.parent = sqlite3_column_int64(stmt, 1);
        row.title.assign(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)),
                         static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
        row.attrs = sqlite3_column_int64(stmt, 3);
        // The type is asked before the value is fetched, as SQLite leaves it undefined once a
        // fetch has converted the value.
        row.hasContent = sqlite3_column_type(stmt, 4) != SQLITE_NULL;
        // SQLite returns a null pointer for a zero-length blob as well as for NULL; the empty
        // literal stands in, and hasContent keeps the two cases apart.
        row.content.assign(static_cast<const char*>(sqlite3_column_blob(stmt, 4)) ? static_cast<const char*>(sqlite3_column_blob(stmt, 4)) : "",
                           static_cast<std::size_t>(sqlite3_column_bytes(stmt, 4)));
        rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    root.reset();
    profiles.reset();
    nested.reset();
    connection->Close();

    // Ids and parents are cut to one byte, so they must lie between -128 and 127 to survive. The
    // list must stay below 48 rows, because the reader takes the count modulo 48.
    auto encode = [&](std::uint8_t schema, const std::vector<SRow>& list, const std::string& ops) {
        qbfuzz::COutput out;
        out.Byte(schema);
        out.Byte(static_cast<std::uint8_t>(list.size()));
        for (const SRow& row : list) {
            out.Byte(static_cast<std::uint8_t>(row.id));
            out.Byte(static_cast<std::uint8_t>(row.parent));
            out.Bytes(row.title);
            out.Byte(static_cast<std::uint8_t>((row.attrs & 1) | (row.hasContent ? 2 : 0)));
            out.Bytes(row.content);
        }
        out.Raw(ops);
        return out.Get();
    };
    // Walk, copy, append to a file, rename, delete.
    const std::string ops = std::string("\x01\x02\x03new\x02\x01\x04moved\x00\x00", 16);
    // This seed and the next differ only in the schema byte: 0 declares the content as BINARY, 1
    // as BLOB.
    sink.Add("tree", encode(0, rows, ops));
    sink.Add("tree-blob-type", encode(1, rows, ops));
    // A row with id 0 below the root (the root's own id), and a loop through it.
    std::vector<SRow> damaged = rows;
    SRow zero;
    zero.id = 0;
    // With row 0 below the first row, Subtree gives nothing for that first row, so deleting it
    // must leave the table unchanged.
    zero.parent = rows.front().id;
    zero.title = "zero";
    zero.attrs = 1;
    damaged.push_back(zero);
    sink.Add("row-id-zero", encode(0, damaged, std::string("\x00\x03\x00\x01", 4)));
}
