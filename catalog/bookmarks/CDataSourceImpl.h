#pragma once
// The bookmark links in "tblCM_ISBkmFolders_Data" of the catalogue database. ID_IS is
// declared INTEGER, as stored files have it, but always written and read as 64-bit.

#include "catalog/bookmarks/CDataSourceI.h"
#include "catalog/workspace/CDSTypeRKDBI.h"

namespace VQBkmFolders {

class CDataSourceImpl : public CDataSourceI, public CListenRKDBDSEventsI {
public:
    // Listens to the adapter until destroyed.
    explicit CDataSourceImpl(std::shared_ptr<CDSTypeRKDBI> adapter);
    ~CDataSourceImpl() override;
    CDataSourceImpl(const CDataSourceImpl&) = delete;
    CDataSourceImpl& operator=(const CDataSourceImpl&) = delete;

    HRESULT GetFolderItems(ULONGLONG folderId, std::vector<ULONGLONG>& ids) override;
    HRESULT AddItems(ULONGLONG folderId, const std::vector<ULONGLONG>& ids) override;
    HRESULT RemoveItems(ULONGLONG folderId, const std::vector<ULONGLONG>& ids) override;
    HRESULT DeleteItems(const std::vector<ULONGLONG>& ids) override;

    // The table is created when missing.
    void OnAttach(const std::shared_ptr<RKDB::CConnectionI>& connection) override;
    void OnDetach() override { m_connection.reset(); }

private:
    std::shared_ptr<CDSTypeRKDBI> m_adapter;
    std::shared_ptr<RKDB::CConnectionI> m_connection;
};

} // namespace VQBkmFolders
