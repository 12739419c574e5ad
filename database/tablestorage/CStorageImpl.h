#pragma once
// A storage whose whole tree of files and sub-storages lives in one table of a catalogue
// database ("tblCMStorage"): one row per element, rows identified by SQLite's rowid.
//
//   ID_Parent   BIGINT   row id of the parent sub-storage; 0 for the root's elements
//   STR_Title   VARCHAR  the element's name within its parent (exact, case-sensitive)
//   NUM_Attrs   BIGINT   1 for a sub-storage, 0 for a file
//   BIN_Content BINARY   a file's bytes; NULL for an empty file and for sub-storages
//
// A storage object is the pair (shared table state, node row id); the root has node 0,
// which never names a row. Files are RKDB::CFileImpl objects. Dispositions of CreateFile:
// 1 create always (an existing file is emptied), 2 create new (fails on an existing
// name), 3 open always, 4 open existing and 5 truncate existing (both fail on a missing
// name; 5 empties the file). CreateStorage creates a missing sub-storage for every
// disposition but 4 and opens an existing one as it is (2 fails on it).
// A storage object whose own row was deleted refuses everything (ERROR_PATH_NOT_FOUND),
// so nothing is ever added below a row id that SQLite hands out again.
// A damaged table (an element on row 0 or below, a row that is its own ancestor, a table
// without the four columns) gives 0x8007000D with a description naming the table, left in
// CVQErrorGlobal; every failure's description is left there.

#include "core/storage/CVQStorageI.h"
#include "database/interfaces/CConnectionI.h"

#include <atomic>
#include <memory>
#include <string>

namespace RKDB {

struct SStorageTable;

// Opens the storage table of the connection's database, creating it (with its two
// indexes) when it is missing, unless openOnly is set: then E_FAIL and nothing is created.
HRESULT OpenTableStorage(const std::shared_ptr<CConnectionI>& connection, const std::wstring& table, bool openOnly,
                         std::shared_ptr<CVQStorageI>& storage);

class CStorageImpl : public CVQStorageI, public std::enable_shared_from_this<CStorageImpl> {
public:
    // name: the element's own name (empty for the root), for messages; the path is not
    // kept, so that a deep chain of open sub-storages costs memory linear in its depth.
    CStorageImpl(std::shared_ptr<SStorageTable> table, LONGLONG node, std::wstring name = {});
    ~CStorageImpl() override;
    CStorageImpl(const CStorageImpl&) = delete;
    CStorageImpl& operator=(const CStorageImpl&) = delete;

    // Answers IID_CVQStorageI only.
    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    // The access bits are ignored: every file is readable and writable.
    HRESULT CreateFile(const std::wstring& name, DWORD access, DWORD disposition,
                       std::shared_ptr<CVQFileI>& file) override;
    HRESULT CreateStorage(const std::wstring& name, DWORD disposition, std::shared_ptr<CVQStorageI>& storage) override;
    // Names and kinds only, in the table's order; sizes and times are 0. A listing that
    // fails part-way keeps what it read; the failure goes to the log with the storage's
    // name, row and table, so that a repair can be offered.
    void GetElementsInfo(DWORD flags, SElementInfoExList& list) override;
    // Sets only the name and the kind of info.
    bool GetElementInfo(const std::wstring& name, DWORD flags, SElementInfoEx* info) override;
    bool SetElementInfo(const std::wstring& name, DWORD flags, const SElementInfoEx* info) override;
    HRESULT DeleteElement(const std::wstring& name) override;
    // An element already bearing the new name is replaced (deleted with its subtree);
    // renaming an element to its own name leaves it as it is.
    HRESULT RenameElement(const std::wstring& oldName, const std::wstring& newName) override;
    std::wstring GetSeparator() override { return L"\\"; }
    bool ConvertSeparators(const std::wstring& path, const std::wstring& foreignSeparator, std::wstring& out) override;

    LONGLONG GetNodeRowID() const { return m_node; }
    // Its row was deleted.
    void MarkDeleted() { m_deleted = true; }

private:
    std::shared_ptr<SStorageTable> m_table;
    LONGLONG m_node;
    std::wstring m_name;
    std::atomic<bool> m_deleted{false};
};

} // namespace RKDB
