#pragma once
// The open catalogue: one catalogue file with the modules that keep their data in it.
// Made only by CreateNew and Open, held by shared pointers. One thread uses it at a time.
//
// Save writes everything and clears the modules' modified flags only once the commit
// succeeded; a failed save re-attaches what it detached and leaves the catalogue modified.
// When a failure leaves the file or a module unusable, the catalogue is no longer valid:
// every later write refuses with E_UNEXPECTED and says so; only Close and release remain.

#include "catalog/catalog/CCatalogSaveDecisionI.h"
#include "catalog/module/CVQCatModuleI.h"
#include "catalog/module/CVQCatModuleRepairI.h"
#include "catalog/files/SCatFileInfo.h"
#include "database/tablestorage/StorageTableTree.h"
#include "model/item/CVQCatModuleISI.h"

#include <atomic>
#include <functional>
#include <future>
#include <utility>
#include <vector>

class CVQCatModuleISCtgI;
class CVQCatDataConsistencyKeeper;
class CVQCatalogTransactionContext;
class CDWSReadersTable;

class CVQCatalog : public std::enable_shared_from_this<CVQCatalog> {
public:
    virtual ~CVQCatalog();
    CVQCatalog(const CVQCatalog&) = delete;
    CVQCatalog& operator=(const CVQCatalog&) = delete;

    // A new catalogue file at the path, with the items, categories and attribute-search
    // modules and the disc-collection root. An existing file there is replaced once the new
    // catalogue is complete.
    static HRESULT CreateNew(const std::wstring& path, std::shared_ptr<CVQCatalog>& catalog);
    // An existing catalogue file; 0x80070002 when nothing is at the path. The readers are
    // for tests; the registry's by default. beforeIndexes (may be empty) runs once the items
    // and categories have loaded, before the first module that opens a search index of the
    // process-wide engine: where a program closes the catalogue it had open, so that a file
    // that does not open leaves that one open.
    static HRESULT Open(const std::wstring& path, std::shared_ptr<CVQCatalog>& catalog,
                        const CDWSReadersTable* readers = nullptr, const std::function<void()>& beforeIndexes = {});
    // The first halves of the two: the catalogue before any module is loaded.
    static HRESULT CreateCatalogFile(const std::wstring& path, std::shared_ptr<CVQCatalog>& catalog);
    static HRESULT OpenCatalogFile(const std::wstring& path, std::shared_ptr<CVQCatalog>& catalog,
                                   const CDWSReadersTable* readers = nullptr);

    // S_OK or E_FAIL (the reason left in CVQErrorGlobal: why the file cannot take the save,
    // in words, with the system's error code; a save refused so leaves every change as it
    // is, to be saved again or under another name); VQ_E_CAT_DAMAGED while the
    // check's findings hold saves (HoldSaves) and the save decision (when set) did not
    // choose to save anyway, VQ_E_CAT_REPAIR_FIRST when it chose to repair first (the
    // caller repairs and saves again). Waits for the answer of a file check started on a
    // worker.
    HRESULT Save();
    // Writes the catalogue, everything not saved yet with it, into a new file at the path
    // (refused when anything is there), for the user to go on with when its own file cannot
    // take a save: the catalogue itself stays as it is, its file untouched and its changes
    // unsaved. Whole or nothing: a failure leaves nothing at the path.
    HRESULT SaveCopyAs(const std::wstring& path);
    // E_UNEXPECTED while modified: save first.
    HRESULT Compact();
    HRESULT Close();
    // Whether anything is not saved yet: a change a module holds, or one written into the
    // file's transaction since the last save (taken back with the operation that made it,
    // when that is undone).
    bool IsModified();
    bool IsValid() const;
    // A catalogue whose file cannot be written (a read-only file system, a file or folder this
    // user may not write: the folder holds the journal of each save) is open read-only: Save
    // refuses (E_ACCESSDENIED, saying why) and so does every change of its item tree.
    bool IsReadOnly() const { return !m_readOnly.empty(); }
    // Why, in words; empty when it can be written.
    const std::wstring& GetReadOnlyReason() const { return m_readOnly; }
    // E_ACCESSDENIED with the reason stored for a read-only catalogue, else S_OK.
    HRESULT RefuseIfReadOnly() const;
    // Whether the database engine undid the file's transaction by itself (after a full disk
    // or an I/O error): every change since the last save is gone and the catalogue is no
    // longer valid; why (when given) says so, with the error that caused it.
    bool IsTransactionLost(CVQError* why) const;

    // 0x80830065 when loaded already, 0x80830066 when no factory is registered. What the
    // module adds to a file that lacks it (its tables, its root item) leaves a catalogue
    // that was not modified unmodified: it is made again the same at every open.
    HRESULT LoadModule(const GUID& module);
    bool GetModule(const GUID& module, CVQCatModulePtr* out = nullptr) const;
    unsigned GetModuleCount() const { return static_cast<unsigned>(m_modules.size()); }
    // Past the end: the last module; empty when none is loaded.
    CVQCatModulePtr GetModuleByIndex(unsigned index) const;
    std::shared_ptr<CVQCatModuleISI> GetISModule() const { return m_isModule; }
    std::shared_ptr<CVQCatModuleISCtgI> GetCategoriesModule() const { return m_ctgModule; }
    const GUID* GetCatalogGUID() const { return &m_catalogGuid; }
    void GetDataWorkspaceInfo(std::shared_ptr<CVQDataWorkspaceInfoI>& info) const;
    // A savepoint within the file's transaction ("CNTX_ScanIS", ...): its commit makes the
    // work part of the next save, its rollback undoes only its own work, in the file and in
    // what the modules keep in memory (CVQCatModuleI::OnSavepointEnded).
    HRESULT BeginTransaction(const std::wstring& name, std::shared_ptr<CVQCatalogTransactionContext>& context);
    // How many KiB the file's page cache may hold now (see
    // CVQCatalogTransactionContext::WidenPageCache); 0 for a catalogue without a file.
    int GetPageCacheKiB() const;

    // The root of the storages inside the catalogue file (the data sources' storages and
    // what belongs to them but not inside them, such as the checksums of the search
    // indexes' files); E_FAIL for a file without one.
    HRESULT GetStorageRoot(std::shared_ptr<CVQStorageI>& root) const;
    // The rows of that storage tree that no storage reaches (RKDB::FindUnreachableStorageRows),
    // and putting one back below a storage's row (0: the root) under a name.
    HRESULT FindUnreachableStorages(RKDB::SUnreachableStorageRows& found) const;
    HRESULT PlaceStorage(LONGLONG row, LONGLONG parent, const std::wstring& name);

    // SQLite's check of the file's pages, rows and indexes, each index compared with its
    // table (its integrity check: a table reading another table's pages shows only so): S_OK
    // when sound, S_FALSE with what the check said (its first findings) when not. A check that
    // cannot run on the file fails with what SQLite said in said.
    HRESULT QuickCheckFile(std::wstring& said) const;
    // Whether tables of the file read another table's pages (their schema entries' root pages
    // were swapped): S_OK with what to tell the user in said when they do, S_FALSE when not.
    // Building the indexes again would hide it, and is refused for such a file; the mend gives
    // the tables their own pages back.
    HRESULT FindTablesReadingOtherTables(std::wstring& said) const;
    // What QuickCheckFile said, in words: the parts of the catalogue it touches, SQLite's
    // text as the details (FileDamageText).
    std::wstring DescribeFileDamage(const std::wstring& said) const;
    // Rebuilds every index of the file from its tables (mends damage confined to indexes).
    // Kept only when the file is sound after it (S_OK); otherwise taken back (S_FALSE), so
    // that what did not mend the file leaves nothing unsaved behind.
    HRESULT RebuildFileIndexes();
    // Mends the damage of the file's pages that QuickCheckFile finds, in place: every row
    // that can still be read is kept, every index is built anew from them, and the modules
    // are attached again over the mended file (their own checks and repairs follow). S_FALSE
    // when the file is sound. Refused (E_UNEXPECTED) while the catalogue is modified: the
    // mend starts again from the file as saved. A copy of the damaged file is kept beside it
    // first (its path in kept): a copy that fails leaves the file as it was. damaged: the
    // tables and indexes that could not be kept whole. Tables that read other tables' pages
    // (FindTablesReadingOtherTables) are given their own back first, each told by its
    // indexes; where that cannot be told (a table without indexes among them) the mend is
    // refused (VQ_E_CAT_DAMAGED, what to tell the user in CVQErrorGlobal) and the file stays
    // exactly as it is.
    HRESULT MendFilePages(std::vector<std::wstring>& damaged, std::wstring& kept);
    // The same for the catalogue file at the path, opened without its modules for it (a file
    // whose modules cannot load, or whose check cannot run): S_OK when mended, S_FALSE when its
    // pages are sound, else the failure (the file as it was).
    static HRESULT MendFileOf(const std::wstring& path, std::vector<std::wstring>& damaged, std::wstring& kept);
    // Starts SQLite's integrity check of the file on a worker with a handle of its own, so that
    // the catalogue is used meanwhile (the check of a large file takes seconds). In a file
    // of moduleChecksFrom bytes or more, the checks of the modules that can check the file
    // alone (CVQCatModuleFileCheckI: the item tree's, the search index's) run there too,
    // and the component check leaves them out meanwhile; below it they cost less than the
    // open and stay with the component check, which can offer the repair at once. The
    // answer is taken by the first save, which waits for it: what a module's check found
    // there is confirmed by the module on this thread, and damage holds saves as the
    // component check's findings do. A check of the pages on the catalogue's thread
    // (QuickCheckFile) takes it as well. S_FALSE when one is running already.
    HRESULT StartFileCheck(ULONGLONG moduleChecksFrom = kModuleChecksOnWorkerFrom);
    // Files from this size on have their modules checked on the file check's worker
    // (about 50,000 items, whose tree takes a twentieth of a second to check).
    static constexpr ULONGLONG kModuleChecksOnWorkerFrom = 8ull << 20;
    // Whether a file check started on a worker has not been answered to a save yet.
    bool IsFileCheckPending() const { return m_fileCheck.valid(); }
    // Whether that check has its answer ready (taking it does not wait).
    bool IsFileCheckAnswered() const;
    // Takes the worker's answer now, as the first save would: what it found holds saves.
    // Nothing when no check is pending.
    void TakeFileCheck() const { FinishFileCheck(true); }
    // Whether the module's check runs on that worker and has not been answered yet.
    bool IsCheckedOnWorker(const CVQCatModuleRepairI* module) const;
    // The one asked when a save meets held saves; none: such saves are refused.
    void SetSaveDecision(CCatalogSaveDecisionPtr decision) { m_saveDecision = std::move(decision); }
    bool HasSaveDecision() const { return m_saveDecision != nullptr; }

    // What the component check found: after a check that found damage, Save refuses
    // (VQ_E_CAT_DAMAGED) until a repair succeeded (HoldSaves(false)) or the user chose
    // to save anyway (HoldSaves(false) too): writing into a damaged file can lose what is
    // still readable. The check only reads the catalogue, hence const.
    // why: what was found, for the save decision.
    void HoldSaves(bool hold, std::wstring why = {}) const
    {
        m_savesHeld = hold;
        m_damage = hold ? std::move(why) : std::wstring();
    }
    bool AreSavesHeld() const { return m_savesHeld; }
    // What was found that holds saves (empty when nothing holds them).
    const std::wstring& GetDamage() const { return m_damage; }
    // What the user is told of a module's finding that came without a text of its own: it
    // counts all the same.
    static constexpr const wchar_t* kUndescribedDamage = L"A module of the catalogue found damage.";

    static const GUID& GetIID_CVQCatModuleISI();
    static const GUID& GetIID_CVQCatModuleISCtgI();

    // Root kind 1, the disc collection that every new catalogue starts with.
    static constexpr UINT kRootKindDiscs = 1;
    static constexpr int kDiscsRootIcon = 103;

private:
    friend class CVQCatalogTransactionContext;
    CVQCatalog() = default;

    void Init(SCatFileInfo& info, bool forceGuid);
    // Refuses (throws) once the catalogue is no longer valid.
    void CheckValid() const;
    // S_OK, or E_UNEXPECTED with the reason left in CVQErrorGlobal.
    HRESULT RefuseUnlessValid() const;
    void MarkInvalid();
    // The connection of the file; null for a file without one.
    std::shared_ptr<RKDB::CConnectionI> GetConnection() const;
    // The file manager gave up its file: the catalogue cannot be written any more.
    void MarkInvalidIfFileLost();
    void FlushAll();
    // The savepoints of operations, told to the modules (CVQCatModuleI::OnSavepointBegun,
    // OnSavepointEnded). A savepoint ended while savepoints begun inside it are still open
    // ends them first, as kept: its own end decides for their work too. A module that fails
    // to follow leaves the catalogue no longer valid (throws).
    void SavepointBegun(const CVQCatalogTransactionContext& context);
    void SavepointEnded(const CVQCatalogTransactionContext& context, bool kept);
    // Detaches every module, then closes the search indexes; the modules detached are
    // appended to detached, so that a failure can attach them again.
    void DetachAll(std::vector<CVQCatModulePtr>* detached);
    void AttachAll(const std::vector<CVQCatModulePtr>& modules);
    // After a failure: attaches what was detached; a module that refuses, or a file that
    // was given up, leaves the catalogue no longer valid.
    void RecoverAttach(const std::vector<CVQCatModulePtr>& detached);
    // Waits for the worker's file check and forgets it; when take, what it found holds
    // saves (a check the worker could not run is done here instead), else the worker is
    // told to stop first (a close does not wait for the whole file to be read).
    void FinishFileCheck(bool take) const;

    std::shared_ptr<CCatFileMgrI> m_fileMgr;
    std::shared_ptr<CVQDataWorkspaceI> m_workspace;
    std::vector<std::pair<GUID, CVQCatModulePtr>> m_modules; // in load order
    std::shared_ptr<CVQCatModuleISI> m_isModule;
    std::shared_ptr<CVQCatModuleISCtgI> m_ctgModule;
    GUID m_catalogGuid{};
    bool m_valid = true;
    std::wstring m_readOnly;
    mutable bool m_savesHeld = false;
    // What the file check said of the damage that holds saves.
    mutable std::wstring m_damage;
    struct SFileCheck {
        HRESULT hr = S_OK;
        std::wstring said;
        // The modules of m_checkedOnWorker whose check found anything or failed.
        std::vector<std::size_t> modulesFound;
    };
    mutable std::future<SFileCheck> m_fileCheck;
    // Set when the worker's answer is no longer wanted (the close): it stops reading soon.
    std::shared_ptr<std::atomic<bool>> m_fileCheckStop;
    // The modules whose checks the worker runs, to confirm what it found.
    mutable std::vector<CVQCatModuleRepairPtr> m_checkedOnWorker;
    CCatalogSaveDecisionPtr m_saveDecision;
    // The savepoints of operations still open, the innermost last.
    std::vector<const CVQCatalogTransactionContext*> m_savepoints;
    // Removes a category from the items before the category is deleted.
    std::unique_ptr<CVQCatDataConsistencyKeeper> m_keeper;
};

using CVQCatalogPtr = std::shared_ptr<CVQCatalog>;
