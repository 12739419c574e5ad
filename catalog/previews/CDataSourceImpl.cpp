/*
 * Reads and writes preview rows through a connection that exists only between OnAttach and
 * OnDetach; each public operation checks for it first. Files are copied whole into memory on the
 * way in and out, so a preview read back does not depend on the database staying open. Internally
 * errors travel as CVQError, and Answer turns them into a stored, logged HRESULT at the edge of
 * each method. Rows found by id pass through a record finder with a cache, so deletions must make
 * it forget them.
 */
#include "catalog/previews/CDataSourceImpl.h"

#include "catalog/schema/CatalogTableDescs.h"
#include "core/files/CVQFileMemImpl.h"
#include "core/log/CRKLog.h"
#include "database/interfaces/BlobColumns.h"
#include "database/interfaces/RecordValueConv.h"
#include "database/interfaces/SqlHelpers.h"
#include "database/interfaces/TableHelpers.h"
#include "database/sqlite/CRecFinder.h"

#include <cstring>

namespace VQISPreview {

namespace {

constexpr const wchar_t* kColItem = L"ID_IS";
constexpr const wchar_t* kColType = L"ID_PreviewType";
constexpr const wchar_t* kColData = L"BIN_PreviewData";
// A preview is a thumbnail, a frame sheet or a few thousand characters; anything larger is
// not one of ours.
constexpr LONGLONG kMaxPreviewBytes = 64LL << 20;

// Called from within catch handlers, so nothing may escape from the logging: the callers promise
// an HRESULT.
HRESULT Answer(const wchar_t* operation, const CVQError& e)
{
    CVQErrorGlobal::Store(e);
    try {
        CRKLog::Instance().LogVQError(operation, e);
    } catch (...) {
        // Only memory can run out writing the line; the error is stored for the caller.
    }
    return e.GetCode();
}

// SQLite row ids are signed 64-bit numbers while the interface uses unsigned ones; the cast here
// and the one in ColumnId undo each other.
VARIANT RowKey(std::uint64_t rowId) { return qbwin::MakeVariantI8(static_cast<std::int64_t>(rowId)); }

std::uint64_t ColumnId(RKDB::CRecordI& record, int column)
{
    std::int64_t value = 0;
    RKDB::GetRecordInt64(record, column, value);
    return static_cast<std::uint64_t>(value);
}

std::wstring Decimal(std::uint64_t value) { return std::to_wstring(value); }

// The whole content of the file, read from its start; the file is left at its start.
std::shared_ptr<BYTE[]> ReadWhole(CVQFileI& file, std::size_t& size)
{
    LONGLONG length = 0;
    ThrowIfFailed(file.GetSize(length));
    // The limit is 64 * 1,048,576 = 67,108,864 bytes. It also keeps every length below within a
    // DWORD, so the cast in the read loop loses nothing.
    if (length < 0 || length > kMaxPreviewBytes)
        throw CVQError(E_INVALIDARG, L"The preview is too large to be stored.");
    ThrowIfFailed(file.Seek(0, FILE_BEGIN));
    // One byte is allocated for an empty file, so that the buffer can always be pointed to; the
    // size answered is still 0.
    std::shared_ptr<BYTE[]> bytes(new BYTE[length ? static_cast<std::size_t>(length) : 1]);
    size = 0;
    // A read may give less than was asked for: a file of 100,000 bytes that yields 65,536 first is
    // asked for the remaining 34,464 next. A read of nothing before the end is an error, as the
    // loop would otherwise never finish.
    while (size < static_cast<std::size_t>(length)) {
        DWORD got = 0;
        const HRESULT hr = file.Read(bytes.get() + size, static_cast<DWORD>(length - size), &got);
        if (FAILED(hr) || got == 0)
            throw CVQError(FAILED(hr) ? hr : E_FAIL, L"The preview could not be read.");
        size += got;
    }
    ThrowIfFailed(file.Seek(0, FILE_BEGIN));
    return bytes;
}

} // namespace

CDataSourceImpl::CDataSourceImpl(std::shared_ptr<CDSTypeRKDBI> adapter) : m_adapter(std::move(adapter))
{
    VQVerifyNotNull(m_adapter);
    // The adapter is given a plain pointer to this object, so the destructor has to take it back
    // before the object goes.
    m_adapter->SetListener(this);
}

CDataSourceImpl::~CDataSourceImpl() { m_adapter->SetListener(nullptr); }

void CDataSourceImpl::OnAttach(const std::shared_ptr<RKDB::CConnectionI>& connection)
{
    VQVerifyNotNull(connection);
    auto catalog = connection->GetCatalog();
    VQVerifyNotNull(catalog);
    EnsureCatalogTable(*catalog, kTblISPreviewData);
    // The connection is kept last because CheckAttached looks at nothing else: if the table or the
    // finder cannot be made, the object still counts as detached.
    std::shared_ptr<RKDB::CRecFinder> finder;
    ThrowIfFailed(connection->CreateRecFinder(kTblISPreviewData, L"", finder));
    m_finder = std::move(finder);
    m_connection = connection;
}

void CDataSourceImpl::OnDetach()
{
    // The statements and the finder were made from the connection, so they are let go before it.
    m_previewIds.reset();
    m_adder.reset();
    m_finder.reset();
    m_connection.reset();
}

void CDataSourceImpl::CheckAttached() const { VQVerify(m_connection != nullptr); }

HRESULT CDataSourceImpl::AddPreview(std::uint64_t itemId, DWORD type, const CVQFilePtr& file, std::uint64_t& rowId)
{
    try {
        CheckAttached();
        VQVerifyNotNull(file);
        std::size_t size = 0;
        std::shared_ptr<BYTE[]> bytes = ReadWhole(*file, size);
        // Made at the first insert and used again for later ones; PrepareNew starts a fresh row
        // each time.
        if (!m_adder) {
            std::shared_ptr<RKDB::CRecordAddI> made;
            ThrowIfFailed(m_connection->CreateRecordAdd(kTblISPreviewData, made));
            m_adder = std::move(made);
        }
        RKDB::CRecordAddI& record = *m_adder;
        ThrowIfFailed(record.PrepareNew());
        ThrowIfFailed(record.SetValue(kColItem, qbwin::MakeVariantUI8(itemId)));
        ThrowIfFailed(record.SetValue(kColType, qbwin::MakeVariantUI4(type)));
        RKDB::WriteBlobColumn(record, kColData, RKDB::BlobBuffer(bytes, bytes.get()), size);
        // The result is held back and not thrown at once, so that the large buffer is released
        // from the kept record after a failed insert too.
        const HRESULT inserted = record.Update();
        // The bytes are not kept past their row.
        record.SetValue(kColData, qbwin::MakeVariantNull());
        ThrowIfFailed(inserted);
        LONGLONG id = 0;
        ThrowIfFailed(record.GetRowID(id));
        rowId = static_cast<std::uint64_t>(id);
        return S_OK;
    } catch (const CVQError& e) {
        return Answer(L"VQISPreview::CDataSourceImpl::AddPreview", e);
    }
}

// The list is emptied before anything can fail, so a caller's old ids never pass for an answer.
// After a failure midway it may hold the ids read so far. An item without previews gives S_OK and
// an empty list.
HRESULT CDataSourceImpl::GetPreviewIDs(std::uint64_t itemId, std::vector<std::uint64_t>& rowIds)
{
    rowIds.clear();
    try {
        CheckAttached();
        if (!m_previewIds) {
            auto made = m_connection->CreateCommand();
            made->SetText(std::wstring(L"select rowid from ") + kTblISPreviewData + L" where ID_IS=?");
            ThrowIfFailed(made->Prepare());
            m_previewIds = std::move(made);
        }
        // A run that threw midway skipped the Reset at the end, and SQLite refuses new parameters
        // for a statement that is still running. Parameters are numbered from 0 here.
        ThrowIfFailed(m_previewIds->Reset());
        ThrowIfFailed(m_previewIds->SetParam(0, qbwin::MakeVariantUI8(itemId)));
        std::shared_ptr<RKDB::CRecordSetI> rs;
        ThrowIfFailed(m_previewIds->Execute(rs));
        std::shared_ptr<RKDB::CRecordI> record;
        for (ThrowIfFailed(rs->MoveFirst()); !rs->IsEOF(); ThrowIfFailed(rs->MoveNext())) {
            ThrowIfFailed(rs->GetRecord(record));
            rowIds.push_back(ColumnId(*record, 0));
        }
        // Leaves no finished query open between calls, since the statement lives until the detach.
        m_previewIds->Reset();
        return S_OK;
    } catch (const CVQError& e) {
        return Answer(L"VQISPreview::CDataSourceImpl::GetPreviewIDs", e);
    }
}

HRESULT CDataSourceImpl::ReadPreview(std::uint64_t rowId, DWORD& type, CVQFilePtr& file)
{
    try {
        CheckAttached();
        std::shared_ptr<RKDB::CRecordI> record;
        // A missing row is answered plainly, without the log entry and stored error that Answer
        // makes.
        if (!m_finder->FindRecord(RowKey(rowId), record))
            return E_FAIL;
        std::vector<BYTE> data;
        ULONGLONG size = 0;
        RKDB::ReadBlobColumn(*record, kColData, data, size);
        std::int64_t storedType = 0;
        RKDB::GetRecordInt64(*record, kColType, storedType);
        auto memory = std::make_shared<CVQFileMemImpl>();
        if (size > 0)
            ThrowIfFailed(memory->Write(data.data(), static_cast<DWORD>(size)));
        // Writing left the position at the end; the caller is to read from the start. The outputs
        // are set only after this, so a failure leaves them as they were.
        ThrowIfFailed(memory->Seek(0, FILE_BEGIN));
        type = static_cast<DWORD>(storedType);
        file = std::move(memory);
        return S_OK;
    } catch (const CVQError& e) {
        return Answer(L"VQISPreview::CDataSourceImpl::ReadPreview", e);
    }
}

HRESULT CDataSourceImpl::DeletePreview(std::uint64_t rowId)
{
    try {
        CheckAttached();
        // Forgotten before the delete, so the cache cannot hand out a row that is gone. If the
        // delete then fails, the row is simply looked up again.
        m_finder->Forget(RowKey(rowId));
        return RKDB::ExecuteSQL(*m_connection,
                                std::wstring(L"delete from ") + kTblISPreviewData + L" where rowid=" + Decimal(rowId));
    } catch (const CVQError& e) {
        return Answer(L"VQISPreview::CDataSourceImpl::DeletePreview", e);
    }
}

// Deletes with one statement what DeletePreview does row by row. The ids are still needed, because
// the cache is keyed by row id and not by item. Index documents are not touched here; they are the
// module's business.
HRESULT CDataSourceImpl::DeleteISPreviews(std::uint64_t itemId)
{
    try {
        CheckAttached();
        std::vector<std::uint64_t> rowIds;
        ThrowIfFailed(GetPreviewIDs(itemId, rowIds));
        for (std::uint64_t rowId : rowIds)
            m_finder->Forget(RowKey(rowId));
        return RKDB::ExecuteSQL(*m_connection,
                                std::wstring(L"delete from ") + kTblISPreviewData + L" where ID_IS=" + Decimal(itemId));
    } catch (const CVQError& e) {
        return Answer(L"VQISPreview::CDataSourceImpl::DeleteISPreviews", e);
    }
}

// The two lists run in parallel: rows 4 and 9 of item 7 give rowIds {4, 9} and itemIds {7, 7}. The
// query sets no order, so callers must not rely on one.
HRESULT CDataSourceImpl::ListPreviews(DWORD type, std::vector<std::uint64_t>& rowIds, std::vector<std::uint64_t>& itemIds)
{
    try {
        CheckAttached();
        rowIds.clear();
        itemIds.clear();
        // Built for each call and not kept like the statement in GetPreviewIDs; the type is a
        // number, so it can go into the text without quoting.
        auto command = m_connection->CreateCommand();
        command->SetText(std::wstring(L"select rowid, ID_IS from ") + kTblISPreviewData + L" where ID_PreviewType=" +
                         Decimal(type));
        std::shared_ptr<RKDB::CRecordSetI> rs;
        ThrowIfFailed(command->Execute(rs));
        std::shared_ptr<RKDB::CRecordI> record;
        for (ThrowIfFailed(rs->MoveFirst()); !rs->IsEOF(); ThrowIfFailed(rs->MoveNext())) {
            ThrowIfFailed(rs->GetRecord(record));
            rowIds.push_back(ColumnId(*record, 0));
            itemIds.push_back(ColumnId(*record, 1));
        }
        return S_OK;
    } catch (const CVQError& e) {
        return Answer(L"VQISPreview::CDataSourceImpl::ListPreviews", e);
    }
}

HRESULT CDataSourceImpl::GetPreviewCount(DWORD type, std::uint64_t& count)
{
    try {
        CheckAttached();
        VARIANT value;
        ThrowIfFailed(RKDB::ExecuteScalar(*m_connection,
                                          std::wstring(L"select count(rowid) from ") + kTblISPreviewData +
                                              L" where ID_PreviewType=" + Decimal(type),
                                          value));
        std::int64_t n = 0;
        RKDB::VariantToInt64OrThrow(value, n);
        // Reached only when the query and the conversion succeed; after a failure the caller's
        // count is unchanged.
        count = static_cast<std::uint64_t>(n);
        return S_OK;
    } catch (const CVQError& e) {
        return Answer(L"VQISPreview::CDataSourceImpl::GetPreviewCount", e);
    }
}

} // namespace VQISPreview
