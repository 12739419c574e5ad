#pragma once
// The data source of the items module: items as rows of "tblISData", the distinct drivers
// of items in "tblISPD" and the root entries in "tblISOverview". Turns items into rows and
// rows into items; deletions wait in a queue until the next detach.
//
// Used by one thread at a time (the catalogue's).

#include "catalog/workspace/CDSTypeRKDBI.h"
#include "core/files/CVQRecIDGeneratorI.h"
#include "model/item/CVQCatModuleISI.h"
#include "model/item/CVQISImplEx.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace RKDB {
class CRecFinder;
}
class CVQISDSLowLevelAccessRKDBImpl;
class CVQIDBufSerializer;

class CISDSRKDBImpl : public CListenRKDBDSEventsI {
public:
    // Column bits (the same values as the item flag bits).
    static constexpr DWORD kColID = 0x001;
    static constexpr DWORD kColChildren = 0x002;
    static constexpr DWORD kColAttrData = 0x004;
    static constexpr DWORD kColParent = 0x040;
    static constexpr DWORD kColISPD = 0x080;
    static constexpr DWORD kColAccCode = 0x100;
    static constexpr DWORD kColsLoad = 0x184;

    // Listens to the adapter until destroyed.
    explicit CISDSRKDBImpl(std::shared_ptr<CDSTypeRKDBI> adapter);
    ~CISDSRKDBImpl() override;
    CISDSRKDBImpl(const CISDSRKDBImpl&) = delete;
    CISDSRKDBImpl& operator=(const CISDSRKDBImpl&) = delete;

    void OnAttach(const std::shared_ptr<RKDB::CConnectionI>& connection) override;
    void OnDetach() override;

    // Updates the selected columns of a stored item (flag 0x001), else inserts the item
    // with every column (and a "tblISPD" row for each driver not yet stored) and marks it
    // stored.
    HRESULT StoreIS(CVQISImplEx& item, DWORD columns);
    // Queues the id for deletion at the next detach; 1.
    HRESULT DeleteIS(ULONGLONG id);
    // Whether the id waits in that queue: its row is still in the file until then.
    bool IsDeleteQueued(ULONGLONG id) const { return m_deleteQueue.count(id) != 0; }
    // A savepoint of the file's transaction begun, and the innermost one ended: taken back,
    // the ids queued since it began leave the queue (their rows stay), and the driver rows
    // are read again (those added since it began are gone).
    void OnSavepointBegun();
    void OnSavepointEnded(bool kept);
    std::shared_ptr<CVQRecIDGeneratorI> GetISIDGenerator() const;
    std::shared_ptr<CVQRecIDGeneratorI> GetISPDIDGenerator() const;
    // Fills accessor code (0x100), drivers (0x080) and attribute groups (0x004) of the item
    // whose id is set. E_FAIL for a missing row or damaged data.
    HRESULT LoadIS(CVQISImplEx& item, DWORD columns);
    // The drivers of the rows of the ids, one query per statement's worth of ids (not a
    // look-up per id); a row whose drivers cannot be read is left out. E_FAIL when a query fails.
    HRESULT ReadISDrivers(const std::vector<ULONGLONG>& ids, std::map<ULONGLONG, std::vector<CVQISPDPtr>>& drivers);
    HRESULT ReadISChildren(ULONGLONG id, CVQIDBufSerializer& children);
    HRESULT WriteISChildren(ULONGLONG id, const std::vector<ULONGLONG>& children);
    // The repair's way: the row's parent (0: none).
    HRESULT WriteISParent(ULONGLONG id, ULONGLONG parent);
    // The name that the row's attribute data still gives when it does not load as a whole
    // (its alias, else its name part, from the groups that load); empty when none does.
    std::wstring ReadableISName(ULONGLONG id);
    // S_OK with the parent, or 1 with 0 when the row has none.
    HRESULT GetISParentID(ULONGLONG id, ULONGLONG& parent);
    HRESULT GetRootISIDs(std::vector<ULONGLONG>& ids);
    // GetRootISIDs over any connection to a catalogue file (a worker's of its own).
    static HRESULT ReadRootISIDs(RKDB::CConnectionI& connection, std::vector<ULONGLONG>& ids);
    // The id of every row, ascending.
    HRESULT ReadAllISIDs(std::vector<ULONGLONG>& ids);
    HRESULT AddRootEntry(UINT kind, const CVQCatModuleISI::SRootTexts& texts, ULONGLONG rootId);
    // 0x80070002 when no row has the kind.
    HRESULT GetRootEntry(UINT kind, CVQCatModuleISI::SRootTexts* texts, ULONGLONG* rootId);
    HRESULT CreateLowLevelAccess(std::shared_ptr<CVQISDSLowLevelAccessRKDBImpl>& access);
    // Deletes the rows at once (the repair's way, not queued) and forgets what the row
    // finder kept of them, so that a later load does not find a deleted row.
    HRESULT DeleteRowsNow(const std::vector<ULONGLONG>& ids);

    bool IsAttached() const { return m_connection != nullptr; }

private:
    void CheckAttached() const;
    // Lets go of the connection and of the statements over it.
    void ForgetStatements();
    // The row of the id; false when there is none.
    bool FindISRow(ULONGLONG id, std::shared_ptr<RKDB::CRecordI>& row);
    // Writes one column of the id's row.
    HRESULT WriteISColumn(ULONGLONG id, const wchar_t* column, const VARIANT& value);
    void InsertIS(CVQISImplEx& item);
    // Writes the columns of the item's stored row (at least one, never the id) by the
    // statement kept for them; throws when no row has the id.
    void UpdateIS(CVQISImplEx& item, DWORD columns);
    ULONGLONG DriverRowID(const CVQISPDPtr& driver, bool addMissing);
    void LoadDriverMap();
    void RunDeleteQueue();
    // Empties the delete queue (its rows deleted, or given up).
    void ForgetDeleteQueue();

    struct SDriverRow {
        CVQISPDPtr driver;       // null when no registered driver answers the row
        std::wstring code;
        WORD version = 0;
    };

    std::shared_ptr<CDSTypeRKDBI> m_adapter;
    std::shared_ptr<RKDB::CConnectionI> m_connection;
    std::shared_ptr<RKDB::CRecFinder> m_isFinder;
    std::shared_ptr<RKDB::CCommandI> m_isInsert; // prepared at the attach, every column bound
    // The UPDATE of a row's columns by column bits, prepared when first needed: the columns
    // in the order of the bits, then the id.
    std::map<DWORD, std::shared_ptr<RKDB::CCommandI>> m_updates;
    std::shared_ptr<RKDB::CCommandI> m_changes; // the rows the last statement changed
    std::shared_ptr<CVQRecIDGeneratorI> m_isGen;
    std::shared_ptr<CVQRecIDGeneratorI> m_ispdGen;
    std::shared_ptr<CVQRecIDGeneratorI> m_overviewGen;
    std::map<ULONGLONG, SDriverRow> m_drivers;           // by ID_ISPD
    std::map<const CVQISPDI*, ULONGLONG> m_driverIds;    // the other way
    std::set<ULONGLONG> m_deleteQueue;
    // The ids of m_deleteQueue in the order they were queued, and how many of them had been
    // queued when each savepoint still open began (the innermost last).
    std::vector<ULONGLONG> m_deleteOrder;
    std::vector<std::size_t> m_savepointQueued;
    // Kept from one inserted row to the next, so that a row costs no allocation once they grew.
    std::vector<ULONGLONG> m_rowIds;
    std::vector<BYTE> m_ispdBytes;
    std::vector<BYTE> m_attrBytes;
    std::vector<BYTE> m_childBytes;
};
