#include "database/tablestorage/internal/SStorageTable.h"

#include "core/errors/VQError.h"
#include "database/tablestorage/internal/CFileImpl.h"
#include "database/interfaces/CMemBLOBPtr.h"
#include "database/interfaces/CRecordSetI.h"
#include "database/tablestorage/CStorageImpl.h"

#include <algorithm>

namespace RKDB {

namespace {

// The selects name only the columns read: a listing never drags file contents along (the
// length of a content is read from its row's header, not from the content).
// A look-up goes through the parent's index ("+" keeps SQLite off the title index): the
// title index would visit every row of that name in the table, and many rows share a name
// (each index has its "segments", a chain of storages repeats one name), so walking a
// chain of n storages cost n*n row visits; through the parent a look-up costs what a
// listing of the parent costs.
std::wstring FindChildText(const std::wstring& t)
{
    return L"select ID_Parent,STR_Title,NUM_Attrs from " + t + L" where ID_Parent=? AND +STR_Title=?";
}
std::wstring ListChildrenText(const std::wstring& t)
{
    return L"select ID_Parent,STR_Title,NUM_Attrs,length(BIN_Content) AS NUM_Size from " + t + L" where ID_Parent=?";
}

std::shared_ptr<CCommandI> PrepareCommand(CConnectionI& connection, const std::wstring& text)
{
    auto command = connection.CreateCommand();
    VQVerifyNotNull(command);
    command->SetText(text);
    ThrowIfFailed(command->Prepare());
    return command;
}

VARIANT RowVariant(LONGLONG row) { return qbwin::MakeVariantUI8(static_cast<ULONGLONG>(row)); }

LONGLONG ReadInt64(CRecordI& record, const wchar_t* column)
{
    VARIANT v;
    ThrowIfFailed(record.GetValue(column, v));
    if (v.vt == VT_NULL)
        return 0;
    VQVerify(v.vt == VT_I8 || v.vt == VT_UI8);
    return v.llVal;
}

SStorageTable::SChildRow ReadChildRow(CRecordI& record)
{
    SStorageTable::SChildRow row;
    ThrowIfFailed(record.GetRowID(row.rowId));
    VARIANT title;
    ThrowIfFailed(record.GetValue(L"STR_Title", title));
    if (title.vt == VT_BSTR)
        row.name = title.bstrVal;
    row.attrs = ReadInt64(record, L"NUM_Attrs");
    return row;
}

} // namespace

std::shared_ptr<SStorageTable> SStorageTable::Create(CConnectionI& connection, const std::wstring& table)
{
    auto t = std::make_shared<SStorageTable>();
    t->table = table;
    ThrowIfFailed(connection.CreateRecordAdd(table, t->recordAdd));
    VQVerifyNotNull(t->recordAdd);
    t->findChild = PrepareCommand(connection, FindChildText(table));
    t->listChildren = PrepareCommand(connection, ListChildrenText(table));
    t->deleteRow = PrepareCommand(connection, L"delete from " + table + L" where rowid=?");
    t->deleteChildren = PrepareCommand(connection, L"delete from " + table + L" where ID_Parent=?");
    t->updateContent = PrepareCommand(connection, L"UPDATE " + table + L" SET BIN_Content=? where rowid=?");
    ThrowIfFailed(connection.CreateRecFinder(table, L"", t->finder));
    VQVerifyNotNull(t->finder);
    return t;
}

bool SStorageTable::FindChild(LONGLONG parent, const std::wstring& name, SChildRow& row,
                              std::shared_ptr<CRecordI>* record)
{
    ThrowIfFailed(findChild->Reset());
    ThrowIfFailed(findChild->SetParam(0, RowVariant(parent)));
    ThrowIfFailed(findChild->SetParam(1, qbwin::MakeVariantBstr(name)));
    std::shared_ptr<CRecordSetI> rs;
    ThrowIfFailed(findChild->Execute(rs));
    ThrowIfFailed(rs->MoveFirst());
    if (rs->IsEOF())
        return false;
    std::shared_ptr<CRecordI> current;
    ThrowIfFailed(rs->GetRecord(current));
    row = ReadChildRow(*current);
    if (record)
        *record = current;
    return true;
}

void SStorageTable::ListChildren(LONGLONG parent, std::vector<SChildRow>& rows)
{
    ThrowIfFailed(listChildren->Reset());
    ThrowIfFailed(listChildren->SetParam(0, RowVariant(parent)));
    std::shared_ptr<CRecordSetI> rs;
    ThrowIfFailed(listChildren->Execute(rs));
    for (ThrowIfFailed(rs->MoveFirst()); !rs->IsEOF(); ThrowIfFailed(rs->MoveNext())) {
        std::shared_ptr<CRecordI> current;
        ThrowIfFailed(rs->GetRecord(current));
        rows.push_back(ReadChildRow(*current));
        rows.back().size = ReadInt64(*current, L"NUM_Size");
    }
}

LONGLONG SStorageTable::InsertRow(LONGLONG parent, const std::wstring& name, LONGLONG attrs)
{
    ThrowIfFailed(recordAdd->PrepareNew());
    ThrowIfFailed(recordAdd->SetValue(L"ID_Parent", RowVariant(parent)));
    ThrowIfFailed(recordAdd->SetValue(L"STR_Title", qbwin::MakeVariantBstr(name)));
    ThrowIfFailed(recordAdd->SetValue(L"NUM_Attrs", qbwin::MakeVariantUI8(static_cast<ULONGLONG>(attrs))));
    ThrowIfFailed(recordAdd->Update());
    LONGLONG row = 0;
    // The record reads a new row id of 0 as "none": then the new row is row 0.
    if (FAILED(recordAdd->GetRowID(row)))
        row = 0;
    if (row <= 0) {
        // SQLite numbers a new row one above the largest id: a table holding only ids
        // below 1 hands out 0 or less, which would make the new element the root itself.
        ThrowIfFailed(deleteRow->Reset());
        ThrowIfFailed(deleteRow->SetParam(0, RowVariant(row)));
        ThrowIfFailed(deleteRow->Execute());
        ThrowDamaged(L"a new element would get row " + std::to_wstring(row) + L".");
    }
    return row;
}

void SStorageTable::CheckElementRow(LONGLONG row, const std::wstring& name) const
{
    if (row <= 0)
        ThrowDamaged(L"the element \"" + name + L"\" stands on row " + std::to_wstring(row) +
                     L", which no element may use.");
}

void SStorageTable::ThrowDamaged(const std::wstring& what) const
{
    throw CVQError(HRESULT_FROM_WIN32(ERROR_INVALID_DATA), L"The storage table \"" + table + L"\" is damaged: " + what);
}

void SStorageTable::CollectSubtree(LONGLONG row, std::vector<LONGLONG>& rows, std::vector<LONGLONG>& parents)
{
    // Level by level, without recursion; every row of a level is read before the
    // statement serves the next level. A row met twice would be its own ancestor.
    std::unordered_set<LONGLONG> seen{row};
    std::vector<LONGLONG> level{row};
    std::vector<LONGLONG> next;
    std::vector<SChildRow> children;
    while (!level.empty()) {
        next.clear();
        for (LONGLONG parent : level) {
            parents.push_back(parent);
            children.clear();
            ListChildren(parent, children);
            for (const SChildRow& child : children) {
                CheckElementRow(child.rowId, child.name);
                if (!seen.insert(child.rowId).second)
                    ThrowDamaged(L"row " + std::to_wstring(child.rowId) + L" (\"" + child.name + L"\") is its own ancestor.");
                rows.push_back(child.rowId);
                next.push_back(child.rowId);
            }
        }
        level.swap(next);
    }
}

void SStorageTable::DeleteElementRows(LONGLONG row)
{
    if (row <= 0)
        ThrowDamaged(L"row " + std::to_wstring(row) + L" cannot be deleted as an element.");
    std::vector<LONGLONG> rows{row};
    std::vector<LONGLONG> parents;
    CollectSubtree(row, rows, parents);
    try {
        // Deepest level first, each parent's children in one statement, the element's own
        // row last.
        for (auto it = parents.rbegin(); it != parents.rend(); ++it) {
            ThrowIfFailed(deleteChildren->Reset());
            ThrowIfFailed(deleteChildren->SetParam(0, RowVariant(*it)));
            ThrowIfFailed(deleteChildren->Execute());
        }
        ThrowIfFailed(deleteRow->Reset());
        ThrowIfFailed(deleteRow->SetParam(0, RowVariant(row)));
        ThrowIfFailed(deleteRow->Execute());
    } catch (...) {
        // Some rows may be gone already; nothing may stay bound to them.
        CutOff(rows);
        throw;
    }
    CutOff(rows);
    for (LONGLONG r : rows) {
        VARIANT key = RowVariant(r);
        finder->Forget(key);
    }
}

void SStorageTable::WriteContent(LONGLONG row, const BYTE* data, DWORD size)
{
    ThrowIfFailed(updateContent->Reset());
    VARIANT content = qbwin::MakeVariantNull();
    if (size != 0) {
        VQVerifyNotNull(data);
        content = MakeBlobVariant(MakeBlobBuffer(std::vector<BYTE>(data, data + size)), size);
        VQVerify(content.vt == VT_UNKNOWN);
    }
    ThrowIfFailed(updateContent->SetParam(0, content));
    ThrowIfFailed(updateContent->SetParam(1, RowVariant(row)));
    ThrowIfFailed(updateContent->Execute());
    // A later open reads the new content, not the finder's cached row.
    finder->Forget(RowVariant(row));
}

void SStorageTable::CutOff(const std::vector<LONGLONG>& rows)
{
    std::vector<LONGLONG> sorted(rows);
    std::sort(sorted.begin(), sorted.end());
    std::lock_guard lock(m_lock);
    for (const auto& [row, file] : m_openFiles)
        if (std::binary_search(sorted.begin(), sorted.end(), row))
            file->Detach();
    for (const auto& [node, storage] : m_storages)
        if (std::binary_search(sorted.begin(), sorted.end(), node))
            storage->MarkDeleted();
}

void SStorageTable::RegisterFile(LONGLONG row, CFileImpl* file)
{
    std::lock_guard lock(m_lock);
    m_openFiles.emplace(row, file);
}

void SStorageTable::UnregisterFile(LONGLONG row, CFileImpl* file)
{
    std::lock_guard lock(m_lock);
    m_openFiles.erase({row, file});
}

void SStorageTable::RegisterStorage(LONGLONG node, CStorageImpl* storage)
{
    std::lock_guard lock(m_lock);
    m_storages.emplace(node, storage);
}

void SStorageTable::UnregisterStorage(LONGLONG node, CStorageImpl* storage)
{
    std::lock_guard lock(m_lock);
    m_storages.erase({node, storage});
}

} // namespace RKDB
