#pragma once
// The categories' data source over "tblCategories" of the catalogue database: one row per
// category (ID_Category, STR_Text, ID_Parent, NULL for a top-level category). Inserts and
// updates go to the table at once; deleted ids wait until the data source is detached
// (before every commit) and go in one statement.
//
// Used by one thread at a time (the catalogue's).

#include "catalog/categories/CVQCtgDSI.h"
#include "catalog/workspace/CDSTypeRKDBI.h"

#include <set>
#include <vector>

namespace RKDB {
class CRecFinder;
}

class CCtgDSRKDBImpl : public CVQCtgDSI, public CListenRKDBDSEventsI {
public:
    // Listens to the adapter until destroyed.
    explicit CCtgDSRKDBImpl(std::shared_ptr<CDSTypeRKDBI> adapter);
    ~CCtgDSRKDBImpl() override;
    CCtgDSRKDBImpl(const CCtgDSRKDBImpl&) = delete;
    CCtgDSRKDBImpl& operator=(const CCtgDSRKDBImpl&) = delete;

    // CVQCtgDSI
    std::shared_ptr<CVQRecIDGeneratorI> GetIDGenerator() override { return m_idGen; }
    // Only noted; always true.
    bool DeleteCategory(LONGLONG id) override;
    bool AddCategory(const CVQISCategoryI& category) override;
    bool UpdateCategory(const CVQISCategoryI& category) override;
    bool LoadCategories(std::vector<SCtgRow>& rows) override;
    void OnSavepointBegun() override { m_savepointNoted.push_back(m_notedInside.size()); }
    void OnSavepointEnded(bool kept) override;

    // CListenRKDBDSEventsI: the table is created when missing. Detaching deletes the rows
    // of the noted ids; when that fails, the ids stay noted and the data source stays
    // attached, so that a later detach deletes them.
    void OnAttach(const std::shared_ptr<RKDB::CConnectionI>& connection) override;
    void OnDetach() override;

    // The statement that deletes the rows of the ids (ascending, as the set holds them);
    // made of our own numbers only.
    static std::wstring MakeDeleteStatement(const std::set<LONGLONG>& ids);

private:
    void CheckAttached() const;

    std::shared_ptr<CDSTypeRKDBI> m_adapter;
    std::shared_ptr<RKDB::CConnectionI> m_connection;
    std::shared_ptr<CVQRecIDGeneratorI> m_idGen;
    std::shared_ptr<RKDB::CRecFinder> m_finder;
    std::shared_ptr<RKDB::CRecordAddI> m_add;
    std::set<LONGLONG> m_pendingDeletes;
    // While savepoints are open: the ids noted, in order, and how many there were when each
    // savepoint began.
    std::vector<LONGLONG> m_notedInside;
    std::vector<std::size_t> m_savepointNoted;
};
