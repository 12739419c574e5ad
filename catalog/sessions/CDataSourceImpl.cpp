/*
 * Stores reading sessions and their entries as rows of two tables, over the connection that the
 * adapter's events bring in OnAttach and end in OnDetach. The session operations first check that
 * connection, and those for a single session then check its id against a set of row ids, which is
 * read on first need and dropped when sessions are created or deleted. Updates find their row
 * through a finder that may keep rows between calls, so it has to be told when one is no longer
 * good. Inside, failures travel as CVQError; the session operations store the error and answer an
 * HRESULT.
 */
#include "catalog/sessions/CDataSourceImpl.h"

#include "catalog/items/IdListStatements.h"
#include "catalog/schema/CatalogTableDescs.h"
#include "core/errors/VQError.h"
#include "database/interfaces/RecordValueConv.h"
#include "database/interfaces/SqlHelpers.h"
#include "database/interfaces/TableHelpers.h"
#include "database/sqlite/CRecFinder.h"
#include "model/attrinfo/CVQAttrInfoProviderI.h"
#include "model/formatters/ISAttrConvert.h"
#include "platform/win/Win32Error.h"

#include <ctime>

namespace VQReadISMedia {

namespace {

const HRESULT kNoSession = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);

// Ids are unsigned in the code but signed in the database. The cast keeps all 64 bits, so an id of
// 0xFFFFFFFFFFFFFFFF is stored as -1 and comes back unchanged.
VARIANT I8(std::uint64_t id) { return qbwin::MakeVariantI8(static_cast<std::int64_t>(id)); }

bool IsNull(const VARIANT& v) { return v.vt == VT_NULL || v.vt == VT_EMPTY; }

// The core object as stored: a driver's four-letter code, else (a scan service) its name.
std::wstring CoreObjectCode(const CVQCoreObjectI& object)
{
    if (const auto* provider = dynamic_cast<const CVQAttrInfoProviderI*>(&object)) {
        std::uint32_t code = 0;
        // A code of zero counts as no code, and the name is used instead.
        if (provider->GetCode(&code) && code) {
            std::wstring text;
            // The lowest byte becomes the first letter: 0x64636261 gives "abcd".
            for (int i = 0; i < 4; ++i)
                text.push_back(static_cast<wchar_t>((code >> (8 * i)) & 0xFF));
            return text;
        }
    }
    return object.GetName() ? object.GetName() : L"";
}

std::uint32_t ReadUInt32(RKDB::CRecordI& record, int column)
{
    std::int64_t value = 0;
    RKDB::GetRecordInt64(record, column, value);
    // Keeps the low 32 bits, so 4294967295 in the column comes back as 0xFFFFFFFF.
    return static_cast<std::uint32_t>(value);
}

// Runs the statement and hands its rows to take one by one; param, when given, fills the first
// placeholder. A failing step, or take itself, leaves by exception after some rows may already
// have been taken, so callers must not let a partly filled result out. Take should copy what it
// needs, since the record variable is refilled for the next row.
template <typename Take>
void ForEachRow(RKDB::CConnectionI& connection, const std::wstring& sql, const VARIANT* param, Take&& take)
{
    auto command = connection.CreateCommand();
    command->SetText(sql);
    if (param) {
        ThrowIfFailed(command->Prepare());
        ThrowIfFailed(command->SetParam(0, *param));
    }
    std::shared_ptr<RKDB::CRecordSetI> rs;
    ThrowIfFailed(command->Execute(rs));
    std::shared_ptr<RKDB::CRecordI> record;
    for (ThrowIfFailed(rs->MoveFirst()); !rs->IsEOF(); ThrowIfFailed(rs->MoveNext())) {
        ThrowIfFailed(rs->GetRecord(record));
        take(*record);
    }
}

} // namespace

CDataSourceImpl::CDataSourceImpl(std::shared_ptr<CDSTypeRKDBI> adapter) : m_adapter(std::move(adapter))
{
    VQVerifyNotNull(m_adapter);
    // The adapter is given a plain pointer to this object, which is why the destructor must take
    // it back and why copying is ruled out.
    m_adapter->SetListener(this);
}

CDataSourceImpl::~CDataSourceImpl() { m_adapter->SetListener(nullptr); }

void CDataSourceImpl::OnAttach(const std::shared_ptr<RKDB::CConnectionI>& connection)
{
    VQVerifyNotNull(connection);
    auto catalog = connection->GetCatalog();
    VQVerifyNotNull(catalog);
    // The tables must exist before the finder is created on one of them.
    for (const wchar_t* table : {kTblMediaReaderSessions, kTblMediaReaderData})
        EnsureCatalogTable(*catalog, table);
    // The finder is built in a local and the members change only after the last step that can
    // throw, so a failed attach does not leave a connection set without its finder. CheckAttached
    // relies on this, as it tests the connection alone.
    std::shared_ptr<RKDB::CRecFinder> finder;
    ThrowIfFailed(connection->CreateRecFinder(kTblMediaReaderSessions, L"", finder));
    m_finder = std::move(finder);
    m_connection = connection;
    // Ids read through an earlier connection may not match the rows of this one.
    m_idsLoaded = false;
}

void CDataSourceImpl::OnDetach()
{
    // The finder goes before the connection it was created from.
    m_finder.reset();
    m_connection.reset();
    m_sessionIds.clear();
    m_idsLoaded = false;
}

void CDataSourceImpl::CheckAttached() const
{
    if (!m_connection)
        throw CVQError(E_UNEXPECTED, L"The reading sessions of the catalog are not attached to its file.");
}

// Needs an attached connection, so CheckAttached has to be called first. The ids of all sessions
// are read in one go and later calls are answered from the set.
void CDataSourceImpl::CheckSession(std::uint64_t sessionId)
{
    if (!m_idsLoaded) {
        m_sessionIds.clear();
        ForEachRow(*m_connection, std::wstring(L"select rowid from ") + kTblMediaReaderSessions, nullptr,
                   [&](RKDB::CRecordI& record) {
                       std::int64_t id = 0;
                       RKDB::GetRecordInt64(record, 0, id);
                       m_sessionIds.insert(static_cast<std::uint64_t>(id));
                   });
        // Set only after the last row: if the reading throws halfway, the next call clears the set
        // and starts over.
        m_idsLoaded = true;
    }
    if (!m_sessionIds.count(sessionId))
        throw CVQError(kNoSession, L"The reading session does not exist.");
}

HRESULT CDataSourceImpl::CreateSession(std::int32_t type, std::uint64_t& id)
{
    try {
        CheckAttached();
        DATE now = 0;
        // The clock gives seconds in UTC, while the column holds a date in local time.
        VQVerify(UnixTimeToLocalOleDate(static_cast<std::int64_t>(std::time(nullptr)), now));
        std::shared_ptr<RKDB::CRecordSetI> rs;
        ThrowIfFailed(m_connection->OpenTable(kTblMediaReaderSessions, rs));
        std::shared_ptr<RKDB::CRecordI> record;
        ThrowIfFailed(rs->NewRecord(record));
        ThrowIfFailed(record->SetValue(L"DAT_Start", qbwin::MakeVariantDate(now)));
        ThrowIfFailed(record->SetValue(L"NUM_SessionType", qbwin::MakeVariantI4(type)));
        ThrowIfFailed(record->Update());
        // Asked for after Update, once the row has been written. The row id serves as the session
        // id everywhere else: in ID_Session of the entries, in the finder and in the deletes.
        LONGLONG rowId = 0;
        ThrowIfFailed(record->GetRowID(rowId));
        id = static_cast<std::uint64_t>(rowId);
        // The new id is not added to the set; the next CheckSession reads the table again and
        // finds it there.
        m_idsLoaded = false;
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

// Each getter answers false for a field that was never set, and that column then keeps its value.
// An info holding only an id and a file count therefore changes nothing but NUM_FilesScanned.
HRESULT CDataSourceImpl::UpdateSession(const CSessionInfo& info)
{
    try {
        CheckAttached();
        // Known ids only: the finder may still hold the row of a session deleted since.
        CheckSession(info.GetID());
        std::shared_ptr<RKDB::CRecordI> record;
        // The id has just been checked, so a row that is not found is an internal error and not an
        // unknown session.
        VQVerify(m_finder->FindRecord(I8(info.GetID()), record));
        std::int32_t type = 0;
        if (info.GetType(type))
            ThrowIfFailed(record->SetValue(L"NUM_SessionType", qbwin::MakeVariantI4(type)));
        std::int64_t start = 0;
        if (info.GetStart(start)) {
            DATE date = 0;
            VQVerify(UnixTimeToLocalOleDate(start, date));
            ThrowIfFailed(record->SetValue(L"DAT_Start", qbwin::MakeVariantDate(date)));
        }
        std::wstring path;
        if (info.GetScanPath(path))
            ThrowIfFailed(record->SetValue(L"STR_ScanPath", qbwin::MakeVariantBstr(path)));
        std::uint32_t files = 0;
        if (info.GetFilesScanned(files))
            ThrowIfFailed(record->SetValue(L"NUM_FilesScanned", qbwin::MakeVariantUI4(files)));
        std::uint64_t root = 0;
        if (info.GetRootIS(root))
            ThrowIfFailed(record->SetValue(L"ID_RootIS", I8(root)));
        const HRESULT hr = record->Update();
        // The record already carries the new values although they were not written; forgetting it
        // keeps a later search from being answered with them.
        if (FAILED(hr))
            m_finder->Forget(I8(info.GetID()));
        return hr;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CDataSourceImpl::AddEntry(std::uint64_t sessionId, const SSessionEntry& entry)
{
    try {
        CheckAttached();
        // An entry under an unknown id would be out of reach: GetSessionEntries and DeleteSession
        // both refuse such an id.
        CheckSession(sessionId);
        std::shared_ptr<RKDB::CRecordSetI> rs;
        ThrowIfFailed(m_connection->OpenTable(kTblMediaReaderData, rs));
        std::shared_ptr<RKDB::CRecordI> record;
        ThrowIfFailed(rs->NewRecord(record));
        ThrowIfFailed(record->SetValue(L"ID_Session", I8(sessionId)));
        ThrowIfFailed(record->SetValue(L"ID_IS", I8(entry.itemId)));
        // Written unsigned: the result 0x80070002 becomes 2147942402 and not a negative number.
        ThrowIfFailed(
            record->SetValue(L"NUM_OperationResult", qbwin::MakeVariantUI4(static_cast<std::uint32_t>(entry.result))));
        ThrowIfFailed(record->SetValue(L"NUM_CRC", qbwin::MakeVariantUI4(entry.crc)));
        // Without a core object neither its code nor its version is written.
        if (entry.coreObject) {
            ThrowIfFailed(record->SetValue(L"STR_COCode", qbwin::MakeVariantBstr(CoreObjectCode(*entry.coreObject))));
            ThrowIfFailed(record->SetValue(L"NUM_COVersion", qbwin::MakeVariantI4(entry.coreObject->GetVersion())));
        }
        return record->Update();
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CDataSourceImpl::LoadSessions(std::vector<CSessionInfoPtr>& sessions)
{
    // Emptied here and again on failure, so the caller gets either the full list or an empty one.
    sessions.clear();
    try {
        CheckAttached();
        ForEachRow(*m_connection,
                   std::wstring(L"select rowid, DAT_Start, NUM_SessionType, STR_ScanPath, NUM_FilesScanned, ID_RootIS "
                                L"from ") +
                       kTblMediaReaderSessions,
                   nullptr, [&](RKDB::CRecordI& record) {
                       std::int64_t id = 0;
                       RKDB::GetRecordInt64(record, 0, id);
                       auto info = std::make_shared<CSessionInfo>(static_cast<std::uint64_t>(id));
                       VARIANT v;
                       // The column numbers here and below follow the order of the select list,
                       // where 0 is the row id.
                       ThrowIfFailed(record.GetValue(1, v));
                       std::int64_t start = 0;
                       RKDB::VariantDateToTimeOrThrow(v, start);
                       info->SetStart(start);
                       std::int64_t number = 0;
                       RKDB::GetRecordInt64(record, 2, number);
                       info->SetType(static_cast<std::int32_t>(number));
                       // The fields a session that never ended lacks stay unset.
                       ThrowIfFailed(record.GetValue(3, v));
                       if (!IsNull(v)) {
                           std::wstring path;
                           RKDB::VariantToStringOrThrow(v, path);
                           info->SetScanPath(path);
                       }
                       ThrowIfFailed(record.GetValue(4, v));
                       // Null and zero differ: a session that scanned 0 files has the field set,
                       // while one without a count leaves it unset.
                       if (!IsNull(v))
                           info->SetFilesScanned(ReadUInt32(record, 4));
                       ThrowIfFailed(record.GetValue(5, v));
                       if (!IsNull(v)) {
                           RKDB::GetRecordInt64(record, 5, number);
                           info->SetRootIS(static_cast<std::uint64_t>(number));
                       }
                       sessions.push_back(std::move(info));
                   });
        return S_OK;
    } catch (const CVQError& e) {
        sessions.clear();
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CDataSourceImpl::GetSessionEntries(std::uint64_t sessionId, CSession& session)
{
    try {
        CheckAttached();
        CheckSession(sessionId);
        // Filled locally and moved out at the end, so a failure halfway leaves the caller's
        // session as it was. The statement does not select the core object's code and version, so
        // the entries come back without them.
        CSession read;
        const VARIANT id = I8(sessionId);
        ForEachRow(*m_connection,
                   std::wstring(L"select ID_IS, NUM_OperationResult, NUM_CRC from ") + kTblMediaReaderData +
                       L" where ID_Session=?",
                   &id, [&](RKDB::CRecordI& record) {
                       SSessionEntry entry;
                       std::int64_t item = 0;
                       RKDB::GetRecordInt64(record, 0, item);
                       entry.itemId = static_cast<std::uint64_t>(item);
                       // The cast restores the sign: 2147942402 becomes 0x80070002 again, a
                       // negative HRESULT that FAILED recognises.
                       entry.result = static_cast<HRESULT>(ReadUInt32(record, 1));
                       entry.crc = ReadUInt32(record, 2);
                       read.Add(std::move(entry));
                   });
        session = std::move(read);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CDataSourceImpl::DeleteSession(std::uint64_t sessionId)
{
    try {
        CheckAttached();
        CheckSession(sessionId);
        // Both the known ids and the finder's row are dropped before the statements run, so
        // nothing outdated is kept even if one of them fails.
        m_idsLoaded = false;
        m_finder->Forget(I8(sessionId));
        const std::wstring id = std::to_wstring(static_cast<std::int64_t>(sessionId));
        // The entries go first. If the second statement fails, the session row is still there and
        // the delete can be repeated; the other way round, CheckSession would refuse the id and
        // the entries would stay behind.
        ThrowIfFailed(RKDB::ExecuteSQL(*m_connection,
                                       std::wstring(L"delete from ") + kTblMediaReaderData + L" where ID_Session=" + id));
        ThrowIfFailed(
            RKDB::ExecuteSQL(*m_connection, std::wstring(L"delete from ") + kTblMediaReaderSessions + L" where rowid=" + id));
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CDataSourceImpl::DeleteAllSessions()
{
    try {
        CheckAttached();
        m_idsLoaded = false;
        // The second delete runs even when the first one failed, and the first error is the one
        // returned.
        HRESULT hr = RKDB::ExecuteSQL(*m_connection, std::wstring(L"delete from ") + kTblMediaReaderData);
        const HRESULT second = RKDB::ExecuteSQL(*m_connection, std::wstring(L"delete from ") + kTblMediaReaderSessions);
        return FAILED(hr) ? hr : second;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CDataSourceImpl::DeleteForItems(const std::set<std::uint64_t>& itemIds)
{
    try {
        CheckAttached();
        // Returns before the known ids are dropped, since no row changes.
        if (itemIds.empty())
            return S_OK;
        const std::vector<ULONGLONG> ids(itemIds.begin(), itemIds.end());
        m_idsLoaded = false;
        // The entries of the sessions that go, then the sessions, then the items' own
        // entries in the sessions that stay.
        const std::wstring sessionsOfRoots =
            std::wstring(L"select rowid from ") + kTblMediaReaderSessions + L" where ID_RootIS in (";
        // This must run while the sessions still exist, because the inner select finds them by
        // their root; after their deletion it would match nothing and their entries would remain.
        // The text opens two brackets, one for the select and one for the id list, so the closing
        // part has two as well.
        HRESULT first = ExecuteForIdBatches(
            *m_connection, std::wstring(L"delete from ") + kTblMediaReaderData + L" where ID_Session in (" + sessionsOfRoots,
            L"))", ids);
        const HRESULT sessions = ExecuteForIdBatches(
            *m_connection, std::wstring(L"delete from ") + kTblMediaReaderSessions + L" where ID_RootIS in (", L")", ids);
        if (SUCCEEDED(first))
            first = sessions;
        // Covers items that were not the root. If item 7 failed in a session rooted at item 5,
        // deleting item 7 removes that entry and keeps the session. A failure result from an
        // earlier statement does not stop the later ones, and the earliest failure is returned.
        const HRESULT entries = ExecuteForIdBatches(
            *m_connection, std::wstring(L"delete from ") + kTblMediaReaderData + L" where ID_IS in (", L")", ids);
        return FAILED(first) ? first : entries;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

} // namespace VQReadISMedia
