/*
 * Turns each note operation into work on one table through the connection handed over in OnAttach.
 * Reads and updates of a single note go through a record finder keyed by rowid, the lookups by
 * item through two statements that are prepared once and kept, and the rest through a table or SQL
 * opened for the call. Each public operation first checks that a connection is present and turns a
 * CVQError into a false answer.
 */
#include "catalog/notes/CISNotesDSRKDBImpl.h"

#include "catalog/module/CatalogErrors.h"
#include "catalog/schema/CatalogTableDescs.h"
#include "core/log/CRKLog.h"
#include "database/interfaces/BlobColumns.h"
#include "database/interfaces/RecordValueConv.h"
#include "database/interfaces/SqlHelpers.h"
#include "database/interfaces/TableHelpers.h"
#include "database/sqlite/CRecFinder.h"

#include <cstring>

namespace {

constexpr const wchar_t* kColItem = L"ID_IS";
constexpr const wchar_t* kColNote = L"BIN_Note";

// The bytes are copied into a buffer with shared ownership, so the record does not depend on the
// caller's memory. An empty note still gets a one-byte buffer, but the size written stays 0 and
// data is not touched.
void SetNoteBytes(RKDB::CRecordI& record, const BYTE* data, std::size_t size)
{
    std::shared_ptr<BYTE[]> copy(new BYTE[size ? size : 1]);
    if (size)
        std::memcpy(copy.get(), data, size);
    RKDB::WriteBlobColumn(record, kColNote, RKDB::BlobBuffer(copy, copy.get()), size);
}

// Rowids are signed 64-bit integers in SQLite and unsigned in this module. The cast keeps the
// bits, so a rowid of -1 reads as 2^64-1 through ColumnId and turns back into -1 here.
VARIANT RowKey(std::uint64_t rowId) { return qbwin::MakeVariantI8(static_cast<std::int64_t>(rowId)); }

// Reads every row of the record set, handing each record to take.
template <typename Take>
void ForEachRow(RKDB::CRecordSetI& rs, Take&& take)
{
    std::shared_ptr<RKDB::CRecordI> record;
    // A failed move throws instead of passing for the end of the rows. The record pointer is
    // filled anew for each row, so take has to copy what it wants to keep.
    for (ThrowIfFailed(rs.MoveFirst()); !rs.IsEOF(); ThrowIfFailed(rs.MoveNext())) {
        ThrowIfFailed(rs.GetRecord(record));
        take(*record);
    }
}

std::uint64_t ColumnId(RKDB::CRecordI& record, int column)
{
    std::int64_t value = 0;
    RKDB::GetRecordInt64(record, column, value);
    return static_cast<std::uint64_t>(value);
}

} // namespace

CISNotesDSRKDBImpl::CISNotesDSRKDBImpl(std::shared_ptr<CDSTypeRKDBI> adapter) : m_adapter(std::move(adapter))
{
    VQVerifyNotNull(m_adapter);
    m_adapter->SetListener(this);
}

CISNotesDSRKDBImpl::~CISNotesDSRKDBImpl() { m_adapter->SetListener(nullptr); }

void CISNotesDSRKDBImpl::OnAttach(const std::shared_ptr<RKDB::CConnectionI>& connection)
{
    VQVerifyNotNull(connection);
    auto catalog = connection->GetCatalog();
    VQVerifyNotNull(catalog);
    EnsureCatalogTable(*catalog, kTblISNotesData);
    std::shared_ptr<RKDB::CRecFinder> finder;
    ThrowIfFailed(connection->CreateRecFinder(kTblISNotesData, L"", finder));
    // The members are set only after the steps that can throw, so an attach that fails halfway
    // does not make CheckAttached pass.
    m_finder = std::move(finder);
    m_connection = connection;
}

void CISNotesDSRKDBImpl::OnDetach()
{
    m_noteIds.reset();
    m_hasNotes.reset();
    m_finder.reset();
    m_connection.reset();
}

void CISNotesDSRKDBImpl::CheckAttached() const { VQVerify(m_connection != nullptr); }

// The text counts only while the command is still empty, so each cached member must be used with
// one and the same text. The command is kept only once Prepare has succeeded; after a failure the
// next call tries again. Reset on every call clears what an earlier run left behind, including one
// that threw before its own Reset.
RKDB::CCommandI& CISNotesDSRKDBImpl::Prepared(std::shared_ptr<RKDB::CCommandI>& command, const std::wstring& text)
{
    if (!command) {
        auto made = m_connection->CreateCommand();
        made->SetText(text);
        ThrowIfFailed(made->Prepare());
        command = std::move(made);
    }
    ThrowIfFailed(command->Reset());
    return *command;
}

bool CISNotesDSRKDBImpl::AddNote(std::uint64_t itemId, const BYTE* data, std::size_t size, std::uint64_t& rowId)
{
    try {
        CheckAttached();
        std::shared_ptr<RKDB::CRecordSetI> rs;
        ThrowIfFailed(m_connection->OpenTable(kTblISNotesData, rs));
        std::shared_ptr<RKDB::CRecordI> record;
        ThrowIfFailed(rs->NewRecord(record));
        ThrowIfFailed(record->SetValue(kColItem, qbwin::MakeVariantUI8(itemId)));
        SetNoteBytes(*record, data, size);
        ThrowIfFailed(record->Update());
        // The rowid exists only once Update has inserted the row, so it is read afterwards. On
        // failure the caller's rowId is left alone.
        LONGLONG id = 0;
        ThrowIfFailed(record->GetRowID(id));
        rowId = static_cast<std::uint64_t>(id);
        return true;
    } catch (const CVQError& e) {
        return AnswerFailedWrite(L"CISNotesDSRKDBImpl::AddNote", e);
    }
}

bool CISNotesDSRKDBImpl::UpdateNote(std::uint64_t rowId, std::uint64_t itemId, const BYTE* data, std::size_t size)
{
    try {
        CheckAttached();
        std::shared_ptr<RKDB::CRecordI> record;
        if (!m_finder->FindRecord(RowKey(rowId), record))
            return false;
        ThrowIfFailed(record->SetValue(kColItem, qbwin::MakeVariantUI8(itemId)));
        SetNoteBytes(*record, data, size);
        ThrowIfFailed(record->Update());
        return true;
    } catch (const CVQError& e) {
        m_finder->Forget(RowKey(rowId));
        return AnswerFailedWrite(L"CISNotesDSRKDBImpl::UpdateNote", e);
    }
}

bool CISNotesDSRKDBImpl::GetNoteIDs(std::uint64_t itemId, std::vector<std::uint64_t>& rowIds)
{
    rowIds.clear();
    try {
        CheckAttached();
        auto& command = Prepared(m_noteIds, std::wstring(L"select rowid from ") + kTblISNotesData + L" where ID_IS=?");
        ThrowIfFailed(command.SetParam(0, qbwin::MakeVariantUI8(itemId)));
        std::shared_ptr<RKDB::CRecordSetI> rs;
        ThrowIfFailed(command.Execute(rs));
        ForEachRow(*rs, [&](RKDB::CRecordI& record) { rowIds.push_back(ColumnId(record, 0)); });
        // Ends the statement now, so that it does not stay open on the table until the next
        // lookup.
        command.Reset();
        return true;
    } catch (const CVQError& e) {
        return AnswerFailedWrite(L"CISNotesDSRKDBImpl::GetNoteIDs", e);
    }
}

bool CISNotesDSRKDBImpl::HasNotes(std::uint64_t itemId)
{
    try {
        CheckAttached();
        auto& command =
            Prepared(m_hasNotes, std::wstring(L"select ID_IS from ") + kTblISNotesData + L" where ID_IS=? LIMIT 1");
        ThrowIfFailed(command.SetParam(0, qbwin::MakeVariantUI8(itemId)));
        std::shared_ptr<RKDB::CRecordSetI> rs;
        ThrowIfFailed(command.Execute(rs));
        ThrowIfFailed(rs->MoveFirst());
        // One row is enough, as only its presence matters. The end flag is read before Reset,
        // which ends the run behind the record set.
        const bool found = !rs->IsEOF();
        command.Reset();
        return found;
    } catch (const CVQError& e) {
        return AnswerFailedWrite(L"CISNotesDSRKDBImpl::HasNotes", e);
    }
}

bool CISNotesDSRKDBImpl::ReadNote(std::uint64_t rowId, std::vector<BYTE>& data)
{
    try {
        CheckAttached();
        std::shared_ptr<RKDB::CRecordI> record;
        if (!m_finder->FindRecord(RowKey(rowId), record))
            return false;
        ULONGLONG size = 0;
        data.clear();
        RKDB::ReadBlobColumn(*record, kColNote, data, size);
        // The blob's length comes back apart from the vector, which is set to it so that callers
        // can rely on data.size().
        data.resize(static_cast<std::size_t>(size));
        return true;
    } catch (const CVQError& e) {
        return AnswerFailedWrite(L"CISNotesDSRKDBImpl::ReadNote", e);
    }
}

bool CISNotesDSRKDBImpl::DeleteNote(std::uint64_t rowId)
{
    try {
        CheckAttached();
        // The statement below goes past the finder, so the finder must forget the row first. A
        // delete that matches no row is no SQL error, so an absent note also answers true.
        m_finder->Forget(RowKey(rowId));
        ThrowIfFailed(RKDB::ExecuteSQL(*m_connection, std::wstring(L"delete from ") + kTblISNotesData +
                                                          L" where rowid=" +
                                                          std::to_wstring(static_cast<std::int64_t>(rowId))));
        return true;
    } catch (const CVQError& e) {
        return AnswerFailedWrite(L"CISNotesDSRKDBImpl::DeleteNote", e);
    }
}

bool CISNotesDSRKDBImpl::ListNotes(std::vector<std::uint64_t>& rowIds, std::vector<std::uint64_t>& itemIds)
{
    try {
        CheckAttached();
        std::uint64_t count = 0;
        // The count only sizes the vectors; the select decides what they hold. When counting
        // fails, the caller's vectors are still untouched.
        if (!GetNoteCount(count))
            return false;
        rowIds.clear();
        itemIds.clear();
        rowIds.reserve(static_cast<std::size_t>(count));
        itemIds.reserve(static_cast<std::size_t>(count));
        auto command = m_connection->CreateCommand();
        command->SetText(std::wstring(L"select rowid, ID_IS from ") + kTblISNotesData);
        std::shared_ptr<RKDB::CRecordSetI> rs;
        ThrowIfFailed(command->Execute(rs));
        ForEachRow(*rs, [&](RKDB::CRecordI& record) {
            rowIds.push_back(ColumnId(record, 0));
            itemIds.push_back(ColumnId(record, 1));
        });
        return true;
    } catch (const CVQError& e) {
        return AnswerFailedWrite(L"CISNotesDSRKDBImpl::ListNotes", e);
    }
}

bool CISNotesDSRKDBImpl::GetNoteCount(std::uint64_t& count)
{
    try {
        CheckAttached();
        VARIANT value;
        ThrowIfFailed(
            RKDB::ExecuteScalar(*m_connection, std::wstring(L"select count(rowid) from ") + kTblISNotesData, value));
        std::int64_t n = 0;
        RKDB::VariantToInt64OrThrow(value, n);
        count = static_cast<std::uint64_t>(n);
        return true;
    } catch (const CVQError& e) {
        return AnswerFailedWrite(L"CISNotesDSRKDBImpl::GetNoteCount", e);
    }
}
