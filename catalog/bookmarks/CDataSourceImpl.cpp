/*
 * Reads and writes the links between folders and items over the connection the adapter hands over.
 * The constructor registers the object as the adapter's listener; OnAttach then supplies the
 * connection and OnDetach drops it, so the four operations succeed only between the two. Each
 * operation turns a CVQError into a stored global error and its HRESULT, while OnAttach lets it
 * pass to the adapter.
 */
#include "catalog/bookmarks/CDataSourceImpl.h"

#include "catalog/items/IdListStatements.h"
#include "catalog/schema/CatalogTableDescs.h"
#include "core/errors/VQError.h"
#include "database/interfaces/RecordValueConv.h"
#include "database/interfaces/TableHelpers.h"

namespace VQBkmFolders {

namespace {

// The id is written as signed, the way AddItems stores it: 18446744073709551615 becomes "-1" in
// both places, so the delete finds the row.
std::wstring FolderText(ULONGLONG folderId) { return std::to_wstring(static_cast<long long>(folderId)); }

} // namespace

CDataSourceImpl::CDataSourceImpl(std::shared_ptr<CDSTypeRKDBI> adapter) : m_adapter(std::move(adapter))
{
    VQVerifyNotNull(m_adapter);
    m_adapter->SetListener(this);
}

// The adapter is shared and may outlive this object, so the raw pointer given to it must be taken
// back.
CDataSourceImpl::~CDataSourceImpl() { m_adapter->SetListener(nullptr); }

void CDataSourceImpl::OnAttach(const std::shared_ptr<RKDB::CConnectionI>& connection)
{
    VQVerifyNotNull(connection);
    auto catalog = connection->GetCatalog();
    VQVerifyNotNull(catalog);
    // The connection is kept only once the table is there: if this throws, m_connection stays as
    // it was.
    EnsureCatalogTable(*catalog, kTblISBkmFoldersData);
    m_connection = connection;
}

HRESULT CDataSourceImpl::GetFolderItems(ULONGLONG folderId, std::vector<ULONGLONG>& ids)
{
    // Cleared before the connection is checked, so a detached source does not leave the caller
    // with old ids.
    ids.clear();
    try {
        VQVerify(m_connection != nullptr);
        auto command = m_connection->CreateCommand();
        command->SetText(std::wstring(L"select ID_IS from ") + kTblISBkmFoldersData + L" where ID_ISBkmFolder=?");
        ThrowIfFailed(command->Prepare());
        ThrowIfFailed(command->SetParam(0, qbwin::MakeVariantI8(static_cast<std::int64_t>(folderId))));
        std::shared_ptr<RKDB::CRecordSetI> rs;
        ThrowIfFailed(command->Execute(rs));
        std::shared_ptr<RKDB::CRecordI> record;
        for (ThrowIfFailed(rs->MoveFirst()); !rs->IsEOF(); ThrowIfFailed(rs->MoveNext())) {
            ThrowIfFailed(rs->GetRecord(record));
            std::int64_t id = 0;
            RKDB::GetRecordInt64(*record, 0, id);
            // The cast back restores the unsigned id: a stored -1 is 18446744073709551615 again.
            ids.push_back(static_cast<ULONGLONG>(id));
        }
        return S_OK;
    } catch (const CVQError& e) {
        // A failure halfway drops the ids read so far; the caller gets the whole list or none.
        ids.clear();
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CDataSourceImpl::AddItems(ULONGLONG folderId, const std::vector<ULONGLONG>& ids)
{
    try {
        VQVerify(m_connection != nullptr);
        std::shared_ptr<RKDB::CRecordSetI> rs;
        ThrowIfFailed(m_connection->OpenTable(kTblISBkmFoldersData, rs));
        std::shared_ptr<RKDB::CRecordI> record;
        // Rows are written one at a time. If the second of 5, 6, 7 fails, the link of 5 has been
        // updated already and is not taken back here.
        for (ULONGLONG id : ids) {
            // Replace mode: the unique link index turns a second link into the first.
            ThrowIfFailed(rs->NewReplaceRecord(record));
            ThrowIfFailed(record->SetValue(L"ID_IS", qbwin::MakeVariantI8(static_cast<std::int64_t>(id))));
            ThrowIfFailed(
                record->SetValue(L"ID_ISBkmFolder", qbwin::MakeVariantI8(static_cast<std::int64_t>(folderId))));
            ThrowIfFailed(record->Update());
        }
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CDataSourceImpl::RemoveItems(ULONGLONG folderId, const std::vector<ULONGLONG>& ids)
{
    try {
        VQVerify(m_connection != nullptr);
        // The folder condition stands in the leading text so that each batch carries it. For
        // folder 7 that text ends in "where ID_ISBkmFolder=7 and ID_IS in (", and the ids follow.
        return ExecuteForIdBatches(*m_connection,
                                   std::wstring(L"delete from ") + kTblISBkmFoldersData +
                                       L" where ID_ISBkmFolder=" + FolderText(folderId) + L" and ID_IS in (",
                                   L")", ids);
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CDataSourceImpl::DeleteItems(const std::vector<ULONGLONG>& ids)
{
    try {
        VQVerify(m_connection != nullptr);
        return ExecuteForIdBatches(*m_connection,
                                   std::wstring(L"delete from ") + kTblISBkmFoldersData + L" where ID_IS in (", L")",
                                   ids);
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

} // namespace VQBkmFolders
