/*
 * Stores the items of the catalogue as rows of a database table and reads them back, with drivers,
 * attribute groups and child ids packed into blob columns. OnAttach must run first: it prepares
 * the finder, the statements, the id generators and the map between driver rows and driver objects
 * that loading and storing share. StoreIS inserts a new item or updates the marked columns of a
 * stored one, while DeleteIS just queues an id until RunDeleteQueue deletes the rows together. The
 * savepoint calls keep that queue and the driver map in step with a rollback. Most public calls
 * turn a CVQError into a stored error and an HRESULT.
 */
#include "catalog/items/CISDSRKDBImpl.h"

#include "catalog/items/CVQIDBufSerializer.h"
#include "catalog/items/CVQISDSLowLevelAccessRKDBImpl.h"
#include "catalog/items/IdListStatements.h"
#include "catalog/schema/CatalogTableDescs.h"
#include "database/interfaces/BlobColumns.h"
#include "database/interfaces/CMemBLOBPtr.h"
#include "database/interfaces/CTableRecIDGen.h"
#include "database/interfaces/RecordValueConv.h"
#include "database/interfaces/TableHelpers.h"
#include "database/sqlite/CRecFinder.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "model/groups/AttrGroupHelpers.h"
#include "model/helpers/ISAttrHelpers.h"
#include "platform/win/Win32Error.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr const wchar_t* kColIS = L"ID_IS";
constexpr const wchar_t* kColParentName = L"ID_Parent";
constexpr const wchar_t* kColAccCodeName = L"STR_AccCode";
constexpr const wchar_t* kColISPDName = L"BIN_ISPD";
constexpr const wchar_t* kColAttrDataName = L"BIN_AttrData";
constexpr const wchar_t* kColChildrenName = L"BIN_Children";

// The column type is a signed 64-bit integer, so an id is cast on the way in and cast back by the
// readers. An id above the signed range is stored as a negative number and comes back unchanged.
VARIANT IdVariant(ULONGLONG id) { return qbwin::MakeVariantI8(static_cast<std::int64_t>(id)); }

VARIANT BlobVariant(std::vector<BYTE> bytes)
{
    // Read before the vector is moved from: the arguments of the call below have no fixed order,
    // and a size taken there could be that of the emptied vector.
    const ULONGLONG size = bytes.size();
    return RKDB::MakeBlobVariant(RKDB::MakeBlobBuffer(std::move(bytes)), size);
}

VARIANT IdListVariant(const std::vector<ULONGLONG>& ids)
{
    std::vector<BYTE> bytes;
    CVQIDBufSerializer(ids).SaveTo(bytes);
    return BlobVariant(std::move(bytes));
}

void CheckHr(HRESULT hr)
{
    if (FAILED(hr))
        throw CVQError(hr, L"Internal error occured.");
}

// A NULL column reads as no parent.
bool ReadParent(RKDB::CRecordI& row, ULONGLONG& parent)
{
    VARIANT v;
    CheckHr(row.GetValue(kColParentName, v));
    if (v.vt == VT_NULL || v.vt == VT_EMPTY) {
        parent = 0;
        return false;
    }
    std::int64_t value = 0;
    RKDB::VariantToInt64OrThrow(v, value);
    parent = static_cast<ULONGLONG>(value);
    return true;
}

void ReadIdList(RKDB::CRecordI& row, const wchar_t* column, CVQIDBufSerializer& ids)
{
    std::vector<BYTE> data;
    ULONGLONG size = 0;
    RKDB::ReadBlobColumn(row, column, data, size);
    if (!ids.LoadStored(data.data(), static_cast<std::size_t>(size)))
        throw CVQError(E_FAIL, L"The id list in " + std::wstring(column) + L" of an item is damaged.");
}

} // namespace

// The adapter gets a plain pointer to this object and is itself shared, so it may live longer. The
// destructor therefore takes the listener back.
CISDSRKDBImpl::CISDSRKDBImpl(std::shared_ptr<CDSTypeRKDBI> adapter) : m_adapter(std::move(adapter))
{
    VQVerifyNotNull(m_adapter);
    m_adapter->SetListener(this);
}

CISDSRKDBImpl::~CISDSRKDBImpl() { m_adapter->SetListener(nullptr); }

// The order matters: the tables are ensured before the finder and the insert are made on them, and
// m_connection is set before LoadDriverMap, which reads the driver table through it.
void CISDSRKDBImpl::OnAttach(const std::shared_ptr<RKDB::CConnectionI>& connection)
{
    VQVerifyNotNull(connection);
    m_connection = connection;
    auto catalog = connection->GetCatalog();
    VQVerifyNotNull(catalog);
    for (const wchar_t* table : {kTblISData, kTblISPD, kTblISOverview})
        EnsureCatalogTable(*catalog, table);
    ThrowIfFailed(connection->CreateRecFinder(kTblISData, kColIS, m_isFinder));
    m_isInsert = connection->CreateCommand();
    // The column order here is the parameter order of InsertIS, 0 for the id up to 5 for the
    // children. Change both together.
    m_isInsert->SetText(std::wstring(L"INSERT INTO ") + kTblISData + L" ( " + kColIS + L" , " + kColParentName +
                        L" , " + kColISPDName + L" , " + kColAccCodeName + L" , " + kColAttrDataName + L" , " +
                        kColChildrenName + L" ) VALUES ( ?,?,?,?,?,? )");
    ThrowIfFailed(m_isInsert->Prepare());
    // SQLite's changes() gives the number of rows touched by the last finished insert, update or
    // delete on this connection. UpdateIS uses it to learn whether its row existed.
    m_changes = connection->CreateCommand();
    m_changes->SetText(L"SELECT changes()");
    ThrowIfFailed(m_changes->Prepare());
    m_isGen = RKDB::CTableRecIDGen::GetNextID(*connection, kTblISData, kColIS);
    m_ispdGen = RKDB::CTableRecIDGen::GetNextID(*connection, kTblISPD, L"ID_ISPD");
    m_overviewGen = RKDB::CTableRecIDGen::GetNextID(*connection, kTblISOverview, L"ID_RootIS");
    LoadDriverMap();
}

// The queued deletions need the connection, so they run before ForgetStatements drops it. If they
// fail, the queue is emptied and the statements are released all the same before the error goes
// on, so no queued id or statement is carried into the next attach.
void CISDSRKDBImpl::OnDetach()
{
    try {
        RunDeleteQueue();
    } catch (...) {
        ForgetDeleteQueue();
        ForgetStatements();
        throw;
    }
    ForgetStatements();
}

// The recorded savepoint counts drop to 0 with the queue. Say a savepoint began at 3 ids, the
// queue was emptied and 2 more ids came: a rollback must take back both. With the old 3,
// OnSavepointEnded would compute min(3, 2) = 2 and keep them.
void CISDSRKDBImpl::ForgetDeleteQueue()
{
    m_deleteQueue.clear();
    m_deleteOrder.clear();
    // What a savepoint still open may take back is queued after this.
    std::fill(m_savepointQueued.begin(), m_savepointQueued.end(), 0);
}

// Savepoints nest, so the counts form a stack, and the matching OnSavepointEnded pops the last
// one.
void CISDSRKDBImpl::OnSavepointBegun() { m_savepointQueued.push_back(m_deleteOrder.size()); }

// On a rollback the ids queued since the savepoint began leave the queue. With m_deleteOrder 5, 8,
// 9 and a recorded count of 1, ids 8 and 9 are dropped and 5 stays. When the savepoint is kept,
// they stay queued and fall under the enclosing savepoint, whose own count is no higher. An end
// without a recorded begin does nothing.
void CISDSRKDBImpl::OnSavepointEnded(bool kept)
{
    if (m_savepointQueued.empty())
        return;
    const std::size_t queued = std::min(m_savepointQueued.back(), m_deleteOrder.size());
    m_savepointQueued.pop_back();
    if (kept)
        return;
    for (std::size_t i = queued; i < m_deleteOrder.size(); ++i)
        m_deleteQueue.erase(m_deleteOrder[i]);
    m_deleteOrder.resize(queued);
    // Driver rows that DriverRowID added inside the savepoint are rolled back too. The maps are
    // read anew, or later items would name row ids that no longer exist.
    if (m_connection)
        LoadDriverMap();
}

// The statements and the finder are released before the connection they were made on. A null
// m_connection is what CheckAttached takes as detached.
void CISDSRKDBImpl::ForgetStatements()
{
    m_isInsert.reset();
    m_updates.clear();
    m_changes.reset();
    m_isFinder.reset();
    m_connection.reset();
}

void CISDSRKDBImpl::CheckAttached() const
{
    if (!m_connection)
        throw CVQError(E_UNEXPECTED, L"The items of the catalogue are not attached to its file.");
}

// Fills two maps: m_drivers from row id to driver, for reading items, and m_driverIds from driver
// object to row id, for writing them. A row whose driver is not in the pool is kept with a null
// driver, so that LoadIS can name its code and version in the error.
void CISDSRKDBImpl::LoadDriverMap()
{
    m_drivers.clear();
    m_driverIds.clear();
    std::shared_ptr<RKDB::CRecordSetI> rs;
    ThrowIfFailed(m_connection->OpenTable(kTblISPD, rs));
    std::shared_ptr<RKDB::CRecordI> row;
    for (ThrowIfFailed(rs->MoveFirst()); !rs->IsEOF(); ThrowIfFailed(rs->MoveNext())) {
        ThrowIfFailed(rs->GetRecord(row));
        std::int64_t id = 0;
        RKDB::GetRecordInt64(*row, L"ID_ISPD", id);
        SDriverRow entry;
        RKDB::GetRecordString(*row, L"STR_Code", entry.code);
        std::int64_t version = 0;
        RKDB::GetRecordInt64(*row, L"NUM_Version", version);
        entry.version = static_cast<WORD>(version);
        entry.driver = GetISPDPool().GetByNameVersion(entry.code, entry.version);
        if (entry.driver && m_driverIds.count(entry.driver.get()))
            entry.driver.reset(); // a driver is entered once; a second row of it stays unused
        if (entry.driver)
            m_driverIds.emplace(entry.driver.get(), static_cast<ULONGLONG>(id));
        m_drivers[static_cast<ULONGLONG>(id)] = std::move(entry);
    }
}

// The ids are copied and the queue is emptied before the deletion starts, so a failed deletion is
// not tried again by the next call; its error goes to the caller. Without a connection the queue
// is left as it is.
void CISDSRKDBImpl::RunDeleteQueue()
{
    if (m_deleteQueue.empty() || !m_connection)
        return;
    std::vector<ULONGLONG> ids(m_deleteQueue.begin(), m_deleteQueue.end());
    ForgetDeleteQueue();
    ThrowIfFailed(DeleteRowsNow(ids));
}

bool CISDSRKDBImpl::FindISRow(ULONGLONG id, std::shared_ptr<RKDB::CRecordI>& row)
{
    // Comes first because ForgetStatements resets m_isFinder together with the connection.
    CheckAttached();
    return m_isFinder->FindRecord(IdVariant(id), row);
}

// Gives the row id under which items name this driver. InsertIS passes true and so adds a row for
// a driver the table does not have yet; UpdateIS passes false and requires the row to exist.
ULONGLONG CISDSRKDBImpl::DriverRowID(const CVQISPDPtr& driver, bool addMissing)
{
    VQVerifyNotNull(driver);
    auto it = m_driverIds.find(driver.get());
    if (it != m_driverIds.end())
        return it->second;
    VQVerify(addMissing);
    const ULONGLONG id = m_ispdGen->NextID();
    std::shared_ptr<RKDB::CRecordAddI> add;
    ThrowIfFailed(m_connection->CreateRecordAdd(kTblISPD, add));
    ThrowIfFailed(add->PrepareNew());
    ThrowIfFailed(add->SetValue(L"ID_ISPD", IdVariant(id)));
    ThrowIfFailed(add->SetValue(L"STR_Code", qbwin::MakeVariantBstr(driver->GetName() ? driver->GetName() : L"")));
    ThrowIfFailed(add->SetValue(L"NUM_Version", qbwin::MakeVariantI4(driver->GetVersion())));
    ThrowIfFailed(add->Update());
    // Entered after the row was written, so a failed add leaves no id in the maps without a row
    // behind it. The shared pointer held here also keeps the raw pointer used as key in
    // m_driverIds valid.
    m_drivers[id] = SDriverRow{driver, driver->GetName() ? driver->GetName() : L"", driver->GetVersion()};
    m_driverIds.emplace(driver.get(), id);
    return id;
}

void CISDSRKDBImpl::InsertIS(CVQISImplEx& item)
{
    // The row's values are bound straight from the item, each list and the attribute data
    // composed once into a buffer that the next row reuses (the statement reads them in place).
    m_rowIds.clear();
    for (const CVQISPDPtr& driver : item.GetISPDs())
        m_rowIds.push_back(DriverRowID(driver, true));
    // These three buffers are bound by reference below, so they must stay unchanged until Execute
    // has run.
    CVQIDBufSerializer(m_rowIds).SaveTo(m_ispdBytes);
    SaveAttrGroupsToBuf(item.GetAttrGroups(), m_attrBytes);
    CVQIDBufSerializer(item.GetChildIDs()).SaveTo(m_childBytes);

    RKDB::CCommandI& insert = *m_isInsert;
    ThrowIfFailed(insert.Reset());
    const ULONGLONG parent = item.GetParentID();
    const wchar_t* code = item.GetAccCode();
    ThrowIfFailed(insert.SetParam(0, IdVariant(item.GetID())));
    // Parent 0 means none and is stored as NULL, which ReadParent turns back into 0. An empty
    // access code is likewise stored as NULL, and LoadIS reads it as an empty string.
    ThrowIfFailed(insert.SetParam(1, parent ? IdVariant(parent) : qbwin::MakeVariantNull()));
    ThrowIfFailed(insert.SetParamBlobRef(2, m_ispdBytes.data(), m_ispdBytes.size()));
    ThrowIfFailed(code && *code ? insert.SetParamText(3, code) : insert.SetParam(3, qbwin::MakeVariantNull()));
    ThrowIfFailed(insert.SetParamBlobRef(4, m_attrBytes.data(), m_attrBytes.size()));
    ThrowIfFailed(insert.SetParamBlobRef(5, m_childBytes.data(), m_childBytes.size()));
    ThrowIfFailed(insert.Execute());
    // Set after the insert succeeded. StoreIS chooses between insert and update by this flag, so
    // an item whose insert failed is inserted again at the next try.
    item.SetISFlags(kColID);
}

// Prepares one statement for each set of columns and keeps it in m_updates under the mask; the
// five column bits allow at most 31 sets. For kColParent and kColChildren the text sets ID_Parent
// and then BIN_Children, and the parameters are 0 for the parent, 1 for the children and 2 for the
// id of the row.
void CISDSRKDBImpl::UpdateIS(CVQISImplEx& item, DWORD columns)
{
    // The columns an update writes, in this order.
    static constexpr struct {
        DWORD bit;
        const wchar_t* name;
    } kColumns[] = {{kColParent, kColParentName},
                    {kColAccCode, kColAccCodeName},
                    {kColISPD, kColISPDName},
                    {kColAttrData, kColAttrDataName},
                    {kColChildren, kColChildrenName}};
    std::shared_ptr<RKDB::CCommandI>& statement = m_updates[columns];
    if (!statement) {
        std::wstring sql = std::wstring(L"UPDATE ") + kTblISData + L" SET ";
        const wchar_t* separator = L"";
        for (const auto& column : kColumns) {
            if (columns & column.bit) {
                sql += separator + std::wstring(column.name) + L" = ?";
                separator = L", ";
            }
        }
        // Stored in the map after Prepare succeeded. If it fails, the slot stays null and the next
        // update with the same columns prepares the statement again.
        auto made = m_connection->CreateCommand();
        made->SetText(sql + L" WHERE " + kColIS + L" = ?");
        ThrowIfFailed(made->Prepare());
        statement = std::move(made);
    }
    // Bound straight from the item, as an inserted row is; the buffers are the insert's.
    RKDB::CCommandI& update = *statement;
    ThrowIfFailed(update.Reset());
    // Counts the placeholders bound so far. The blocks below must test the columns in the order of
    // kColumns, or values would land in the wrong columns.
    int param = 0;
    if (columns & kColParent) {
        const ULONGLONG parent = item.GetParentID();
        ThrowIfFailed(update.SetParam(param++, parent ? IdVariant(parent) : qbwin::MakeVariantNull()));
    }
    if (columns & kColAccCode) {
        const wchar_t* code = item.GetAccCode();
        ThrowIfFailed(code && *code ? update.SetParamText(param++, code)
                                    : update.SetParam(param++, qbwin::MakeVariantNull()));
    }
    if (columns & kColISPD) {
        m_rowIds.clear();
        for (const CVQISPDPtr& driver : item.GetISPDs())
            m_rowIds.push_back(DriverRowID(driver, false));
        CVQIDBufSerializer(m_rowIds).SaveTo(m_ispdBytes);
        ThrowIfFailed(update.SetParamBlobRef(param++, m_ispdBytes.data(), m_ispdBytes.size()));
    }
    if (columns & kColAttrData) {
        SaveAttrGroupsToBuf(item.GetAttrGroups(), m_attrBytes);
        ThrowIfFailed(update.SetParamBlobRef(param++, m_attrBytes.data(), m_attrBytes.size()));
    }
    if (columns & kColChildren) {
        CVQIDBufSerializer(item.GetChildIDs()).SaveTo(m_childBytes);
        ThrowIfFailed(update.SetParamBlobRef(param++, m_childBytes.data(), m_childBytes.size()));
    }
    // All chosen columns are bound by now, so param is the index of the placeholder in the WHERE
    // clause.
    ThrowIfFailed(update.SetParam(param, IdVariant(item.GetID())));
    const HRESULT hr = update.Execute();
    // Done before the result is checked, so the finder drops what it has of this row after a
    // failed update too.
    m_isFinder->Forget(IdVariant(item.GetID()));
    ThrowIfFailed(hr);
    // The row must have been there, as for every other write of a stored item.
    std::shared_ptr<RKDB::CRecordSetI> rs;
    // An UPDATE that matches no row still succeeds in SQL, so the count has to be asked for. This
    // must follow the update directly: another write on the connection in between would replace
    // the count.
    std::shared_ptr<RKDB::CRecordI> row;
    std::int64_t changed = 0;
    ThrowIfFailed(m_changes->Reset());
    ThrowIfFailed(m_changes->Execute(rs));
    ThrowIfFailed(rs->MoveFirst());
    VQVerify(!rs->IsEOF());
    ThrowIfFailed(rs->GetRecord(row));
    RKDB::GetRecordInt64(*row, 0, changed);
    // Ends the select before the check, so the statement is not left open when the check fails.
    m_changes->Reset();
    VQVerify(changed == 1);
}

// An item without kColID is inserted whole, whatever columns says. For a stored one the mask is
// cut to the five columns UpdateIS knows; when none is left, nothing is written and the call
// succeeds.
HRESULT CISDSRKDBImpl::StoreIS(CVQISImplEx& item, DWORD columns)
{
    try {
        CheckAttached();
        if (!(item.GetFlags() & kColID)) {
            InsertIS(item);
            return S_OK;
        }
        // The row is written without being read first.
        const DWORD written = columns & (kColParent | kColAccCode | kColISPD | kColAttrData | kColChildren);
        if (written)
            UpdateIS(item, written);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

// S_FALSE tells the caller that the row is queued but still in the table. An id is added to
// m_deleteOrder the first time only, so one queued before a savepoint and again inside it stays
// queued when that savepoint is rolled back.
HRESULT CISDSRKDBImpl::DeleteIS(ULONGLONG id)
{
    if (m_deleteQueue.insert(id).second)
        m_deleteOrder.push_back(id);
    return S_FALSE;
}

std::shared_ptr<CVQRecIDGeneratorI> CISDSRKDBImpl::GetISIDGenerator() const { return m_isGen; }

std::shared_ptr<CVQRecIDGeneratorI> CISDSRKDBImpl::GetISPDIDGenerator() const { return m_ispdGen; }

// Fills just the requested ones of access code, drivers and attribute groups. Parent and children
// are not set here even when their bits are given; GetISParentID and ReadISChildren read them.
HRESULT CISDSRKDBImpl::LoadIS(CVQISImplEx& item, DWORD columns)
{
    try {
        std::shared_ptr<RKDB::CRecordI> row;
        if (!FindISRow(item.GetID(), row))
            return CVQErrorGlobal::Store(
                CVQError(E_FAIL, L"Item " + std::to_wstring(item.GetID()) + L" is not in the catalogue."));
        if (columns & kColAccCode) {
            VARIANT v;
            ThrowIfFailed(row->GetValue(kColAccCodeName, v));
            std::wstring code;
            if (v.vt != VT_NULL && v.vt != VT_EMPTY)
                RKDB::VariantToStringOrThrow(v, code);
            item.SetAccCode(code.c_str());
        }
        if (columns & kColISPD) {
            CVQIDBufSerializer ids;
            ReadIdList(*row, kColISPDName, ids);
            item.ClearISPDs();
            for (std::uint64_t id : ids.GetIDs()) {
                auto it = m_drivers.find(id);
                if (it == m_drivers.end())
                    throw CVQError(E_FAIL, L"Item " + std::to_wstring(item.GetID()) + L" names driver row " +
                                               std::to_wstring(id) + L", which the catalogue does not hold.");
                // The row is known but its driver is not in the pool. The version holds the major
                // number in the high byte and the minor in the low one: 0x0203 is shown as 2.3.
                if (!it->second.driver)
                    throw CVQError(E_FAIL, L"Item " + std::to_wstring(item.GetID()) + L" was read by the driver \"" +
                                               it->second.code + L"\" version " +
                                               std::to_wstring(it->second.version >> 8) + L"." +
                                               std::to_wstring(it->second.version & 0xFF) +
                                               L", which this program does not have.");
                item.AddISPD(it->second.driver);
            }
        }
        if (columns & kColAttrData) {
            std::vector<BYTE> data;
            ULONGLONG size = 0;
            RKDB::ReadBlobColumn(*row, kColAttrDataName, data, size);
            // Parsed into a local list first, so that a blob that cannot be read leaves the item's
            // present groups in place.
            std::vector<CVQAttrGroupPtr> groups;
            LoadAttrGroupsFromBuf(data.data(), static_cast<std::size_t>(size), groups);
            item.ClearAttrGroups();
            for (const CVQAttrGroupPtr& group : groups)
                item.AddAttrGroup(group);
        }
        return S_OK;
    } catch (const CVQError& e) {
        // Callers get E_FAIL for each CVQError caught here; another code is replaced, but its
        // description is kept.
        return CVQErrorGlobal::Store(e.GetCode() == E_FAIL ? e : CVQError(E_FAIL, e.GetDescription()));
    } catch (const std::logic_error&) {
        // An attribute group of a kind this program does not know.
        return CVQErrorGlobal::Store(CVQError(
            E_FAIL, L"Item " + std::to_wstring(item.GetID()) + L" holds attributes of a kind this program does not know."));
    }
}

// Reads the drivers of many items with one select per batch of ids and without building the items.
// An id is left out of the map when it has no row, its list is damaged or one of its drivers is
// unknown; an item with an empty list gets an empty vector. A missing id is thus not the same as
// no drivers.
HRESULT CISDSRKDBImpl::ReadISDrivers(const std::vector<ULONGLONG>& ids,
                                     std::map<ULONGLONG, std::vector<CVQISPDPtr>>& drivers)
{
    try {
        CheckAttached();
        const std::wstring prefix = std::wstring(L"select ") + kColIS + L", " + kColISPDName + L" from " +
                                    kTblISData + L" where " + kColIS + L" in (";
        std::shared_ptr<RKDB::CRecordI> row;
        ForEachIdBatch(*m_connection, prefix, L")", ids, 0, [&](const std::wstring& sql) {
            auto command = m_connection->CreateCommand();
            command->SetText(sql);
            std::shared_ptr<RKDB::CRecordSetI> rs;
            ThrowIfFailed(command->Execute(rs));
            for (ThrowIfFailed(rs->MoveFirst()); !rs->IsEOF(); ThrowIfFailed(rs->MoveNext())) {
                ThrowIfFailed(rs->GetRecord(row));
                std::int64_t id = 0;
                RKDB::GetRecordInt64(*row, 0, id);
                CVQIDBufSerializer rowIds;
                try {
                    ReadIdList(*row, kColISPDName, rowIds);
                } catch (const CVQError&) {
                    continue; // a damaged list: the item's own load reports it
                }
                std::vector<CVQISPDPtr> found;
                bool known = true;
                for (std::uint64_t driverId : rowIds.GetIDs()) {
                    const auto it = m_drivers.find(driverId);
                    // One unknown driver rejects the whole list, so a caller does not see a
                    // partial one. The end test must precede the access to it->second.
                    known = known && it != m_drivers.end() && it->second.driver;
                    if (!known)
                        break;
                    found.push_back(it->second.driver);
                }
                if (known)
                    drivers[static_cast<ULONGLONG>(id)] = std::move(found);
            }
        });
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e.GetCode() == E_FAIL ? e : CVQError(E_FAIL, e.GetDescription()));
    }
}

HRESULT CISDSRKDBImpl::ReadISChildren(ULONGLONG id, CVQIDBufSerializer& children)
{
    try {
        std::shared_ptr<RKDB::CRecordI> row;
        VQVerify(FindISRow(id, row));
        ReadIdList(*row, kColChildrenName, children);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

// Writes one column through the found record, where UpdateIS runs a prepared statement. The row
// must exist. The finder forgets it before the result is checked, so that happens after a failed
// write as well.
HRESULT CISDSRKDBImpl::WriteISColumn(ULONGLONG id, const wchar_t* column, const VARIANT& value)
{
    try {
        std::shared_ptr<RKDB::CRecordI> row;
        VQVerify(FindISRow(id, row));
        ThrowIfFailed(row->SetValue(column, value));
        const HRESULT hr = row->Update();
        m_isFinder->Forget(IdVariant(id));
        ThrowIfFailed(hr);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CISDSRKDBImpl::WriteISChildren(ULONGLONG id, const std::vector<ULONGLONG>& children)
{
    return WriteISColumn(id, kColChildrenName, IdListVariant(children));
}

HRESULT CISDSRKDBImpl::WriteISParent(ULONGLONG id, ULONGLONG parent)
{
    return WriteISColumn(id, kColParentName, parent ? IdVariant(parent) : qbwin::MakeVariantNull());
}

// Works from the stored attribute blob alone and needs neither the drivers nor a full load. A
// missing row, a damaged blob or a detached catalogue gives an empty name instead of an error.
std::wstring CISDSRKDBImpl::ReadableISName(ULONGLONG id)
{
    try {
        std::shared_ptr<RKDB::CRecordI> row;
        if (!FindISRow(id, row))
            return {};
        std::vector<BYTE> data;
        ULONGLONG size = 0;
        RKDB::ReadBlobColumn(*row, kColAttrDataName, data, size);
        // A temporary item that carries the groups just so that FindISStringAttr can search them.
        auto item = std::make_shared<CVQISImplEx>();
        item->SetID(id);
        for (const CVQAttrGroupPtr& group : LoadReadableAttrGroups(data.data(), static_cast<std::size_t>(size)))
            item->AddAttrGroup(group);
        std::wstring name;
        // Tried in this order: the second attribute counts when the first is missing or empty.
        for (const wchar_t* attribute : {L"SDAAls", L"SDARPart"}) {
            if (FindISStringAttr(item, attribute, name) && !name.empty())
                return name;
        }
    } catch (const CVQError&) {
        // Nothing readable gives a name.
    }
    return {};
}

// S_FALSE with parent set to 0 means the item has no parent; a missing row is an error instead.
HRESULT CISDSRKDBImpl::GetISParentID(ULONGLONG id, ULONGLONG& parent)
{
    try {
        std::shared_ptr<RKDB::CRecordI> row;
        VQVerify(FindISRow(id, row));
        return ReadParent(*row, parent) ? S_OK : S_FALSE;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CISDSRKDBImpl::ReadAllISIDs(std::vector<ULONGLONG>& ids)
{
    // Cleared before the attach check, so a detached call does not leave the caller's old ids in
    // place.
    ids.clear();
    try {
        CheckAttached();
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
    return ReadIdColumn(*m_connection, L"select ID_IS from " + std::wstring(kTblISData) + L" order by ID_IS", ids);
}

HRESULT CISDSRKDBImpl::GetRootISIDs(std::vector<ULONGLONG>& ids)
{
    ids.clear();
    try {
        CheckAttached();
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
    return ReadRootISIDs(*m_connection, ids);
}

// Uses the connection it is given and no member, so it does not depend on OnAttach. On an error
// part way through the table, the ids read so far are cleared.
HRESULT CISDSRKDBImpl::ReadRootISIDs(RKDB::CConnectionI& connection, std::vector<ULONGLONG>& ids)
{
    ids.clear();
    try {
        std::shared_ptr<RKDB::CRecordSetI> rs;
        ThrowIfFailed(connection.OpenTable(kTblISOverview, rs));
        std::shared_ptr<RKDB::CRecordI> row;
        for (ThrowIfFailed(rs->MoveFirst()); !rs->IsEOF(); ThrowIfFailed(rs->MoveNext())) {
            ThrowIfFailed(rs->GetRecord(row));
            std::int64_t id = 0;
            RKDB::GetRecordInt64(*row, L"ID_RootIS", id);
            ids.push_back(static_cast<ULONGLONG>(id));
        }
        return S_OK;
    } catch (const CVQError& e) {
        ids.clear();
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CISDSRKDBImpl::AddRootEntry(UINT kind, const CVQCatModuleISI::SRootTexts& texts, ULONGLONG rootId)
{
    try {
        CheckAttached();
        std::shared_ptr<RKDB::CRecordAddI> add;
        ThrowIfFailed(m_connection->CreateRecordAdd(kTblISOverview, add));
        ThrowIfFailed(add->PrepareNew());
        ThrowIfFailed(add->SetValue(L"ID_ISModuleType", qbwin::MakeVariantI8(kind)));
        ThrowIfFailed(add->SetValue(L"STR_Name", qbwin::MakeVariantBstr(texts.first)));
        ThrowIfFailed(add->SetValue(L"STR_Description", qbwin::MakeVariantBstr(texts.second)));
        ThrowIfFailed(add->SetValue(L"ID_RootIS", IdVariant(rootId)));
        ThrowIfFailed(add->Update());
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

// Either output may be null and is then skipped. A kind without an entry is an ordinary answer:
// ERROR_FILE_NOT_FOUND comes back as an HRESULT, with no error stored through CVQErrorGlobal.
HRESULT CISDSRKDBImpl::GetRootEntry(UINT kind, CVQCatModuleISI::SRootTexts* texts, ULONGLONG* rootId)
{
    try {
        CheckAttached();
        std::shared_ptr<RKDB::CRecFinder> finder;
        ThrowIfFailed(m_connection->CreateRecFinder(kTblISOverview, L"ID_ISModuleType", finder));
        std::shared_ptr<RKDB::CRecordI> row;
        if (!finder->FindRecord(qbwin::MakeVariantI8(kind), row))
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        if (texts) {
            RKDB::GetRecordString(*row, L"STR_Name", texts->first);
            RKDB::GetRecordString(*row, L"STR_Description", texts->second);
        }
        if (rootId) {
            std::int64_t id = 0;
            RKDB::GetRecordInt64(*row, L"ID_RootIS", id);
            *rootId = static_cast<ULONGLONG>(id);
        }
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT CISDSRKDBImpl::CreateLowLevelAccess(std::shared_ptr<CVQISDSLowLevelAccessRKDBImpl>& access)
{
    try {
        CheckAttached();
        access = std::make_shared<CVQISDSLowLevelAccessRKDBImpl>(m_connection, kTblISData);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

// Deletes at once, past the queue. When detached it returns the error of CreateLowLevelAccess
// before touching m_isFinder, which is null then.
HRESULT CISDSRKDBImpl::DeleteRowsNow(const std::vector<ULONGLONG>& ids)
{
    std::shared_ptr<CVQISDSLowLevelAccessRKDBImpl> access;
    HRESULT hr = CreateLowLevelAccess(access);
    if (FAILED(hr))
        return hr;
    hr = access->DeleteRecords(ids);
    // Runs whatever DeleteRecords answered, so the finder drops what it has of these ids even when
    // the deletion failed.
    for (ULONGLONG id : ids)
        m_isFinder->Forget(IdVariant(id));
    return hr;
}
