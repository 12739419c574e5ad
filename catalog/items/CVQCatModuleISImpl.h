#pragma once
// The items module: owns every item of a catalogue. It creates, loads, attaches, moves and
// deletes items, keeps recent ones in its write-back cache, writes changes through its
// data source on flush or eviction, and announces additions, changes and deletions.
//
// Used by one thread at a time (the catalogue's); the cache has its own lock.

#include "catalog/module/CCatModuleBase.h"
#include "catalog/module/CVQCatModuleFileCheckI.h"
#include "catalog/module/CVQCatModuleI.h"
#include "model/item/CVQCatModuleISI.h"
#include "model/item/CVQISImplEx.h"

#include <set>
#include <span>
#include <unordered_map>

class CISDSRKDBImpl;
class CISCacheBase;
class CVQRecIDGeneratorI;

class CVQCatModuleISImpl : public CVQCatModuleI,
                           public CVQCatModuleISI,
                           public CVQCatModuleRepairI,
                           public CVQCatModuleFileCheckI,
                           public CCatModuleBase<CVQCatModuleISImpl> {
public:
    static constexpr std::size_t kCacheCapacity = 1024;
    // Flags of a loaded item: row, children, attributes, parent, drivers, accessor code, tree.
    static constexpr DWORD kFlagsLoaded = 0x3C7;
    static constexpr DWORD kFlagsNew = 0x180;
    static constexpr DWORD kMarksNew = 0x1C7;

    explicit CVQCatModuleISImpl(std::shared_ptr<CISDSRKDBImpl> dataSource);
    ~CVQCatModuleISImpl() override;

    // CVQCatModuleI
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    void GetModuleInfo(std::shared_ptr<CVQCatModuleInfoI>& info) override { AnswerModuleInfo(info); }
    HRESULT Attach(const std::weak_ptr<CVQCatalog>& catalog) override;
    HRESULT Detach() override { return S_OK; }
    HRESULT Compact() override { return S_OK; }
    void Flush() override;
    bool IsModified() override { return m_modified; }
    void ClearModified() override { m_modified = false; }
    void DumpStatistics(const CatStatWriter& writer) override;
    // Taken back, a savepoint leaves the items as they were when it began: what it deleted
    // is in the catalogue again (and no longer deleted at the save), and every item object
    // still held holds what its row holds (one made inside it, whose row is gone, is no
    // longer the module's). Its events are then taken back as well, so that what shows the
    // items shows them as they are again: an item it attached is announced deleted (taken
    // back), a top item it deleted added, and each item it changed (children, values,
    // moved) changed.
    void OnSavepointBegun() override;
    void OnSavepointEnded(bool kept) override;

    // CVQCatModuleISI
    void SetISDirty(ULONGLONG id, UINT changes) override;
    HRESULT CreateRootIS(UINT rootKind, const SRootTexts& texts, const std::wstring& name, int iconIndex,
                         ULONGLONG* id) override;
    HRESULT GetIS(ULONGLONG id, std::shared_ptr<CVQISI>& item) override;
    // Cached items answer from memory, the rest from one read of their rows.
    HRESULT GetISDrivers(const std::vector<ULONGLONG>& ids, std::vector<std::vector<CVQISPDPtr>>& drivers,
                         std::vector<bool>& found) override;
    HRESULT GetISParentID(ULONGLONG id, ULONGLONG& parentId) override;
    HRESULT GetRootIS(UINT kind, std::shared_ptr<CVQISI>& item) override;
    HRESULT CreateIS(std::shared_ptr<CVQISI>& item) override;
    HRESULT AttachIS(const std::shared_ptr<CVQISI>& parent, const std::shared_ptr<CVQISI>& item) override;
    // The cached items below all of them are marked stored in one walk of the cache.
    HRESULT AttachISs(const std::shared_ptr<CVQISI>& parent, const std::vector<std::shared_ptr<CVQISI>>& items,
                      std::size_t& attached) override;
    HRESULT DeleteIS(const std::vector<ULONGLONG>& ids) override;
    bool CanMoveIS(const std::shared_ptr<CVQISI>& item) override;
    bool CanMoveISTo(const std::shared_ptr<CVQISI>& item, const std::shared_ptr<CVQISI>& target) override;
    HRESULT MoveIS(const std::shared_ptr<CVQISI>& item, const std::shared_ptr<CVQISI>& newParent) override;
    HRESULT ResetISAttrs(const std::shared_ptr<CVQISI>& item) override;
    HRESULT GetRootEntry(UINT kind, SRootTexts* texts, ULONGLONG* rootId) override;
    HRESULT CollectISSubtree(ULONGLONG id, bool includeSelf, bool continueOnError,
                             std::vector<ULONGLONG>& ids) override;
    HRESULT GetISCount(DWORD& count) override;
    std::shared_ptr<CVQCatModuleISCtgI> GetCategoriesModule() const override;

    // CVQCatModuleRepairI
    HRESULT CheckModule(SRepairProblem& problem) override;
    HRESULT RepairOrphans(LONG argument) override;
    HRESULT Repair(const std::shared_ptr<CVQCatalog>& catalog, const CVQUICntxPtr& uiContext) override;
    HRESULT GetRepairStepCount(const std::shared_ptr<CVQCatalog>& catalog, DWORD& count) override;

    // CVQCatModuleFileCheckI: the tree's check (CheckModule's) over the worker's connection.
    FileCheck PrepareFileCheck() override;

    // The id of every item, ascending (what the cache still holds is written first).
    HRESULT CollectISIDs(std::vector<ULONGLONG>& ids);
    // What the last repair (quick or full) changed in the tree, one sentence a line; empty
    // when it changed nothing. Taken once.
    std::wstring TakeRepairReport();

    // Empty when the catalogue is gone.
    std::shared_ptr<CVQCatalog> GetCatalog() const { return m_catalog.lock(); }
    // Writes the item with the column bits through the data source; throws on failure.
    void WriteIS(const CVQISImplExPtr& item, DWORD bits);
    const std::shared_ptr<CISDSRKDBImpl>& GetDataSource() const { return m_dataSource; }
    // For tests of the cache's behaviour inside the module.
    CISCacheBase* GetCache() const { return m_cache.get(); }

private:
    void CheckAttached() const;
    // Throws E_ACCESSDENIED, saying why, while the catalogue is read-only.
    void CheckWritable() const;
    std::shared_ptr<CVQCatModuleISI> Self() { return std::static_pointer_cast<CVQCatModuleISI>(shared_from_this()); }
    HRESULT LoadIS(ULONGLONG id, CVQISImplExPtr& item);
    // Fills the item of the id set from its row, as a load does.
    HRESULT ReadIS(CVQISImplEx& item);
    // After a savepoint was taken back: the items held by callers, and the deleted ones
    // among them (restored), read their rows again. Answers the ids of the held items whose
    // rows are gone (made inside it).
    std::vector<ULONGLONG> ReadHeldItemsAgain(const std::vector<CVQISImplExPtr>& restored);
    // While a savepoint is open: what the module was told or told of the id (a change kind
    // of SetISDirty, or kNoteAdded, kNoteDeleted), for the savepoint to take back.
    void Note(ULONGLONG id, UINT what);
    // After a savepoint was taken back: fires the events that tell what the rollback changed,
    // from its notes (those from notesBegin on; firstMade: the first id made inside it, 0 for
    // none) and the held items whose rows went with it (gone).
    void AnnounceTakenBack(std::size_t notesBegin, ULONGLONG firstMade, std::vector<ULONGLONG> gone);
    // The child ids of an id (cached item or stored row).
    HRESULT GetChildIDs(ULONGLONG id, bool continueOnError, std::vector<ULONGLONG>& children);
    void DropFromMemory(ULONGLONG id);
    // Deleted in this session: still pending here, or handed to the data source, which keeps
    // the row until the save (a flush, as each transaction makes, hands them over).
    bool IsDeleted(ULONGLONG id) const;
    // The groups every new item starts with (the scan data's, empty).
    static void AddNewItemGroups(CVQISImplEx& item);
    // The repair's folder for the items it keeps that have no place in the tree, below the
    // disc collection (made, or that of an earlier repair), written as a row; rootId: the
    // disc collection's root.
    ULONGLONG MakeRecoveredItemsFolder(ULONGLONG& rootId);
    // Writes the row of an item whose data does not load as a folder of that name, with the
    // parent and children given.
    void RewriteAsRecovered(ULONGLONG id, ULONGLONG parent, const std::vector<ULONGLONG>& children,
                            const std::wstring& name);
    // Flags every cached item of the subtrees below the tops (tops included) as stored.
    void MarkCachedSubtreesStored(std::span<const ULONGLONG> tops);

    std::shared_ptr<CISDSRKDBImpl> m_dataSource;
    std::unordered_map<UINT, ULONGLONG> m_rootIds;
    std::shared_ptr<CVQRecIDGeneratorI> m_idGen;
    std::weak_ptr<CVQCatalog> m_catalog;
    const CVQCatalog* m_catalogSeen = nullptr; // m_catalog's object, read only while it has not expired
    std::unique_ptr<CISCacheBase> m_cache;
    std::set<ULONGLONG> m_pendingDeleted;
    // While savepoints are open: the objects of the items deleted, which a rollback makes
    // the catalogue's again, and what the events told, a note for each: for attribute and
    // child list changes, only of items made before (a long update notes each item it
    // changes once, 16 bytes).
    std::vector<std::weak_ptr<CVQISImplEx>> m_deletedObjects;
    struct SNote {
        ULONGLONG id;
        UINT what;
    };
    static constexpr UINT kNoteAdded = 1u << 30;
    static constexpr UINT kNoteDeleted = 1u << 31;
    std::vector<SNote> m_notes;
    // Each open savepoint, the innermost last: how many deleted objects and notes there were
    // when it began, and the first id made inside it (0: none yet).
    struct SSavepoint {
        std::size_t deleted = 0;
        std::size_t notes = 0;
        ULONGLONG firstMade = 0;
    };
    std::vector<SSavepoint> m_savepoints;
    bool m_modified = false;
    bool m_attached = false;
    std::wstring m_repairReport;
};
