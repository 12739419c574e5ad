#pragma once
// The shared state of one opened storage table (see CStorageImpl.h): its prepared
// statements, its record-add object and record finder, and the registers of the open
// files and storage objects made from it. Shared by the root storage, every sub-storage
// and every file of the table; freed with the last of them.
//
// The registers exist because SQLite hands a deleted row's id out again: whatever stood on
// a deleted row (an open file, a storage object) is cut off from the table when the row
// goes, whichever storage object deleted it, so it can never write into, or add elements
// below, an element that later gets the same row id.

#include "database/interfaces/CCommandI.h"
#include "database/interfaces/CConnectionI.h"
#include "database/sqlite/CRecFinder.h"
#include "database/interfaces/CRecordI.h"

#include <memory>
#include <mutex>
#include <set>
#include <unordered_set>
#include <string>
#include <utility>
#include <vector>

namespace RKDB {

class CFileImpl;
class CStorageImpl;

// NUM_Attrs bit 0: the element is a sub-storage.
constexpr LONGLONG kStorageAttrIsStorage = 1;

struct SStorageTable {
    struct SChildRow {
        LONGLONG rowId = 0;
        std::wstring name;
        LONGLONG attrs = 0;
        LONGLONG size = 0; // the content's bytes (listings only)
    };

    std::wstring table;
    std::shared_ptr<CRecordAddI> recordAdd;
    std::shared_ptr<CCommandI> findChild;
    std::shared_ptr<CCommandI> listChildren;
    std::shared_ptr<CCommandI> deleteRow;
    std::shared_ptr<CCommandI> deleteChildren;
    std::shared_ptr<CCommandI> updateContent;
    std::shared_ptr<CRecFinder> finder;

    // Prepares everything for table; throws CVQError on failure.
    static std::shared_ptr<SStorageTable> Create(CConnectionI& connection, const std::wstring& table);

    // Each throws CVQError with the failing layer call's code.
    // The first row named name below parent; null when there is none. record, when given,
    // receives the row's record (for a rename).
    bool FindChild(LONGLONG parent, const std::wstring& name, SChildRow& row, std::shared_ptr<CRecordI>* record);
    void ListChildren(LONGLONG parent, std::vector<SChildRow>& rows);
    LONGLONG InsertRow(LONGLONG parent, const std::wstring& name, LONGLONG attrs);
    // Deletes the element's row with every row below it, deepest first, and cuts off what
    // stood on them. A damaged subtree (see CheckElementRow; a row met twice, which would be
    // its own ancestor) is refused before anything is deleted.
    void DeleteElementRows(LONGLONG row);
    // Row ids of 0 and below never name an element (0 is the root's own node: such a row
    // would be the root's child and the root at once). Throws the damage error for them.
    void CheckElementRow(LONGLONG row, const std::wstring& name) const;
    // CVQError 0x8007000D naming the table.
    [[noreturn]] void ThrowDamaged(const std::wstring& what) const;
    // data may be null for size 0: the column is then set to NULL.
    void WriteContent(LONGLONG row, const BYTE* data, DWORD size);

    void RegisterFile(LONGLONG row, CFileImpl* file);
    void UnregisterFile(LONGLONG row, CFileImpl* file);
    void RegisterStorage(LONGLONG node, CStorageImpl* storage);
    void UnregisterStorage(LONGLONG node, CStorageImpl* storage);

private:
    void CollectSubtree(LONGLONG row, std::vector<LONGLONG>& rows, std::vector<LONGLONG>& parents);
    void CutOff(const std::vector<LONGLONG>& rows);

    std::mutex m_lock; // guards the two registers
    std::set<std::pair<LONGLONG, CFileImpl*>> m_openFiles;
    std::set<std::pair<LONGLONG, CStorageImpl*>> m_storages;
};

} // namespace RKDB
