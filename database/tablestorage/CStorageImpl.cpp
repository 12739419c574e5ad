/*
 * Keeps a tree of files and storages in one database table, one row per element, each tied to the
 * row id of the storage that holds it. OpenTableStorage finds or makes the table, checks its
 * columns and hands out the root as node 0. From there CreateFile and CreateStorage look a name up
 * below their node and wrap its row in a new object; all of them share one SStorageTable. Its
 * CVQErrors are turned into HRESULTs by the methods that return one, while the listing and lookup
 * methods answer with what they have. A storage marked m_deleted refuses work.
 */
#include "database/tablestorage/CStorageImpl.h"

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "core/storage/VQStorageHelpers.h"
#include "database/tablestorage/internal/CFileImpl.h"
#include "database/interfaces/ColumnDefs.h"
#include "database/tablestorage/internal/SStorageTable.h"
#include "database/interfaces/TableHelpers.h"

namespace RKDB {

namespace {

const wchar_t kSeparator[] = L"\\";
const HRESULT kStorageGone = HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);

// The null entry ends the list, as no count goes with it.
const wchar_t* const kParentIndexColumns[] = {L"ID_Parent", nullptr};
const wchar_t* const kTitleIndexColumns[] = {L"STR_Title", nullptr};

// Serves both to make a table and to check one: a column added here is also demanded of tables
// that already exist. The adTypeEnd row stops the loop in CheckStorageColumns.
const SColumnDef* StorageColumns()
{
    static const SColumnDef columns[] = {
        {GUID_NULL, L"ID_Parent", L"", adBigInt, 0, 0, 0, 0},
        {GUID_NULL, L"STR_Title", L"", adWChar, 0, 0, 0, 0},
        {GUID_NULL, L"NUM_Attrs", L"", adBigInt, 0, 0, 0, 0},
        {GUID_NULL, L"BIN_Content", L"", adBinary, 0, 0, 0, 0},
        {GUID_NULL, L"", L"", adTypeEnd, 0, 0, 0, 0},
    };
    return columns;
}

const SIndexDef* StorageIndexes()
{
    static const SIndexDef indexes[] = {
        {L"IDX_ID_Parent", false, kParentIndexColumns},
        {L"IDX_STR_Title", false, kTitleIndexColumns},
        {L"", false, nullptr},
    };
    return indexes;
}

// Names that make a new element must be usable as one path component.
bool IsValidNewName(const std::wstring& name) { return IsValidStorageElementName(name, kSeparator); }

// Tests one bit, so other attribute bits do not change the kind.
bool IsStorageRow(const SStorageTable::SChildRow& row) { return (row.attrs & kStorageAttrIsStorage) != 0; }

// A table of that name whose columns are not the storage's is damage, not a storage.
void CheckStorageColumns(CCatalogI& catalog, const std::wstring& table)
{
    std::shared_ptr<CTableSchemaI> schema;
    VQVerify(FindTable(catalog, table, &schema));
    VQVerifyNotNull(schema);
    // Only names are compared: extra columns and other column types pass.
    for (const SColumnDef* c = StorageColumns(); c->type != adTypeEnd; ++c) {
        bool found = false;
        for (int i = 0; i < schema->GetColumnCount() && !found; ++i)
            found = schema->GetColumnName(i) == c->name;
        if (!found)
            throw CVQError(HRESULT_FROM_WIN32(ERROR_INVALID_DATA),
                           L"The table \"" + table + L"\" is no storage table: it has no column \"" + c->name + L"\".");
    }
}

} // namespace

HRESULT OpenTableStorage(const std::shared_ptr<CConnectionI>& connection, const std::wstring& table, bool openOnly,
                         std::shared_ptr<CVQStorageI>& storage)
{
    try {
        VQVerifyNotNull(connection);
        const auto catalog = connection->GetCatalog();
        VQVerifyNotNull(catalog);
        if (!FindTable(*catalog, table)) {
            // Returned directly, so no error text is stored for a table that is merely absent.
            if (openOnly)
                return E_FAIL;
            CreateTableFromDescriptor(*catalog, table, StorageColumns(), StorageIndexes());
        }
        CheckStorageColumns(*catalog, table);
        auto state = SStorageTable::Create(*connection, table);
        storage = std::make_shared<CStorageImpl>(std::move(state), 0);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

CStorageImpl::CStorageImpl(std::shared_ptr<SStorageTable> table, LONGLONG node, std::wstring name)
    : m_table(std::move(table)), m_node(node), m_name(std::move(name))
{
    VQVerifyNotNull(m_table);
    // The table gets a raw pointer, which the destructor takes back. Several objects may stand for
    // one node, so the pointer is passed along with the node.
    m_table->RegisterStorage(m_node, this);
}

CStorageImpl::~CStorageImpl() { m_table->UnregisterStorage(m_node, this); }

bool CStorageImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    if (iid != IID_CVQStorageI)
        return false;
    // Shares ownership with this object but stores the address of its CVQStorageI part, which a
    // receiver of a void pointer needs to cast back.
    out = std::shared_ptr<void>(shared_from_this(), static_cast<CVQStorageI*>(this));
    return true;
}

HRESULT CStorageImpl::CreateFile(const std::wstring& name, DWORD /*access*/, DWORD disposition,
                                 std::shared_ptr<CVQFileI>& file)
{
    try {
        if (m_deleted)
            return kStorageGone;
        SStorageTable::SChildRow row;
        const bool exists = m_table->FindChild(m_node, name, row, nullptr);
        if (exists && disposition == VQSTG_CREATE_NEW)
            return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
        if (!exists && (disposition == VQSTG_OPEN_EXISTING || disposition == VQSTG_TRUNCATE_EXISTING))
            return VQ_E_STG_ELEMENT_NOT_FOUND;
        if (exists && IsStorageRow(row))
            return E_FAIL;
        // Comes before the truncation below, so a row on which the check throws keeps its content.
        if (exists)
            m_table->CheckElementRow(row.rowId, name);
        if (!exists) {
            // Checked only when a row is to be made: an element already stored under an unusual
            // name can still be opened.
            if (!IsValidNewName(name))
                return E_INVALIDARG;
            row.rowId = m_table->InsertRow(m_node, name, 0);
        } else if (disposition == VQSTG_CREATE_ALWAYS || disposition == VQSTG_TRUNCATE_EXISTING) {
            // Empties the content but keeps the row, and with it the row id.
            m_table->WriteContent(row.rowId, nullptr, 0);
        }
        file = std::make_shared<CFileImpl>(m_table, row.rowId);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CStorageImpl::CreateStorage(const std::wstring& name, DWORD disposition, std::shared_ptr<CVQStorageI>& storage)
{
    try {
        if (m_deleted)
            return kStorageGone;
        SStorageTable::SChildRow row;
        const bool exists = m_table->FindChild(m_node, name, row, nullptr);
        // Only VQSTG_CREATE_NEW refuses an existing storage; every other disposition opens it as
        // it is, and none empties it.
        if (exists && disposition == VQSTG_CREATE_NEW)
            return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
        if (!exists && disposition == VQSTG_OPEN_EXISTING)
            return VQ_E_STG_ELEMENT_NOT_FOUND;
        if (exists && !IsStorageRow(row))
            return E_FAIL;
        if (exists)
            m_table->CheckElementRow(row.rowId, name);
        if (!exists) {
            if (!IsValidNewName(name))
                return E_INVALIDARG;
            row.rowId = m_table->InsertRow(m_node, name, kStorageAttrIsStorage);
        }
        // A new object on each call, even for a row that already has one.
        storage = std::make_shared<CStorageImpl>(m_table, row.rowId, name);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

void CStorageImpl::GetElementsInfo(DWORD /*flags*/, SElementInfoExList& list)
{
    list.clear();
    if (m_deleted)
        return;
    // Declared outside the try block so that rows added before a throw survive it.
    std::vector<SStorageTable::SChildRow> rows;
    try {
        m_table->ListChildren(m_node, rows);
    } catch (const CVQError& e) {
        // The rows read before the failure are kept; the damage is logged for a repair.
        CRKLog::Instance().LogEntry(RKLOG_LEVEL_ERROR, L"Listing the storage \"" + m_name + L"\" (row " +
                                                           std::to_wstring(m_node) + L") of the table \"" +
                                                           m_table->table + L"\" stopped early (" +
                                                           GetHResultLogText(e.GetCode()) + L"): " + e.GetDescription());
    }
    list.reserve(rows.size());
    for (const auto& row : rows) {
        SElementInfoEx info;
        info.name = row.name;
        info.kind = IsStorageRow(row) ? VQSTG_ELEM_STORAGE : VQSTG_ELEM_FILE;
        info.size = info.kind == VQSTG_ELEM_FILE ? row.size : 0;
        list.push_back(std::move(info));
    }
}

bool CStorageImpl::GetElementInfo(const std::wstring& name, DWORD /*flags*/, SElementInfoEx* info)
{
    if (m_deleted)
        return false;
    try {
        SStorageTable::SChildRow row;
        if (!m_table->FindChild(m_node, name, row, nullptr))
            return false;
        if (info) {
            info->name = row.name;
            info->kind = IsStorageRow(row) ? VQSTG_ELEM_STORAGE : VQSTG_ELEM_FILE;
        }
        return true;
    } catch (const CVQError&) {
        // A failed lookup looks like a missing name, since a bool has no room for the error.
        return false;
    }
}

bool CStorageImpl::SetElementInfo(const std::wstring&, DWORD, const SElementInfoEx*) { return false; }

HRESULT CStorageImpl::DeleteElement(const std::wstring& name)
{
    try {
        if (m_deleted)
            return kStorageGone;
        SStorageTable::SChildRow row;
        // RenameElement compares against exactly this code to accept a free target name; change
        // both together.
        if (!m_table->FindChild(m_node, name, row, nullptr))
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        m_table->CheckElementRow(row.rowId, name);
        m_table->DeleteElementRows(row.rowId);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CStorageImpl::RenameElement(const std::wstring& oldName, const std::wstring& newName)
{
    try {
        if (m_deleted)
            return kStorageGone;
        SStorageTable::SChildRow row;
        std::shared_ptr<CRecordI> record;
        if (oldName == newName) {
            // Deleting "the element with the new name" would delete the element itself.
            return m_table->FindChild(m_node, oldName, row, nullptr) ? S_OK
                                                                    : HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        }
        // This check and the lookup of the old name come before the deletion, so a bad new name or
        // a missing source does not cost the caller the element that now bears the new name.
        if (!IsValidNewName(newName))
            return E_INVALIDARG;
        if (!m_table->FindChild(m_node, oldName, row, nullptr))
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        // An element that already has the new name is replaced: renaming "a" to "b" first deletes
        // "b". Finding none is fine; any other failure stops before "a" is touched.
        const HRESULT hr = DeleteElement(newName);
        if (hr != S_OK && hr != HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND))
            return hr;
        // Looked up again after the deletion, this time with the record that is to be edited.
        if (!m_table->FindChild(m_node, oldName, row, &record))
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        // Only the title changes. Children refer to the row id, so a renamed storage keeps
        // everything below it.
        ThrowIfFailed(record->SetValue(L"STR_Title", qbwin::MakeVariantBstr(newName)));
        ThrowIfFailed(record->Update());
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

bool CStorageImpl::ConvertSeparators(const std::wstring& path, const std::wstring& foreignSeparator, std::wstring& out)
{
    out = path;
    // An empty separator must not reach the loop: it would match everywhere and move i by 0,
    // without end.
    if (foreignSeparator.empty() || foreignSeparator == kSeparator)
        return true;
    std::wstring converted;
    converted.reserve(path.size());
    for (std::size_t i = 0; i < path.size();) {
        // Matches are taken from the left and never merged: with "::" as separator, "a:::b"
        // becomes "a\:b", and with "/", "a//b" gets two backslashes. Near the end the compared
        // piece is shorter, so half a separator is copied as text.
        if (path.compare(i, foreignSeparator.size(), foreignSeparator) == 0) {
            converted += kSeparator;
            i += foreignSeparator.size();
        } else {
            converted += path[i++];
        }
    }
    // Replaced only now, so a caller may pass the same string as path and out.
    out = std::move(converted);
    return true;
}

} // namespace RKDB
