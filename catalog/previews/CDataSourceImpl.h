#pragma once
// The preview table over the catalogue database. Values travel as bound parameters; the
// statement of an item's previews and the one adding a preview are prepared once and kept
// until the detach.

#include "catalog/previews/CDataSourceI.h"
#include "catalog/workspace/CDSTypeRKDBI.h"

namespace RKDB {
class CRecFinder;
class CCommandI;
class CRecordAddI;
} // namespace RKDB

namespace VQISPreview {

class CDataSourceImpl : public CDataSourceI, public CListenRKDBDSEventsI {
public:
    explicit CDataSourceImpl(std::shared_ptr<CDSTypeRKDBI> adapter);
    ~CDataSourceImpl() override;
    CDataSourceImpl(const CDataSourceImpl&) = delete;
    CDataSourceImpl& operator=(const CDataSourceImpl&) = delete;

    HRESULT AddPreview(std::uint64_t itemId, DWORD type, const CVQFilePtr& file, std::uint64_t& rowId) override;
    HRESULT GetPreviewIDs(std::uint64_t itemId, std::vector<std::uint64_t>& rowIds) override;
    HRESULT ReadPreview(std::uint64_t rowId, DWORD& type, CVQFilePtr& file) override;
    HRESULT DeletePreview(std::uint64_t rowId) override;
    HRESULT DeleteISPreviews(std::uint64_t itemId) override;
    HRESULT ListPreviews(DWORD type, std::vector<std::uint64_t>& rowIds, std::vector<std::uint64_t>& itemIds) override;
    HRESULT GetPreviewCount(DWORD type, std::uint64_t& count) override;

    // The table is created when missing.
    void OnAttach(const std::shared_ptr<RKDB::CConnectionI>& connection) override;
    void OnDetach() override;

private:
    void CheckAttached() const;

    std::shared_ptr<CDSTypeRKDBI> m_adapter;
    std::shared_ptr<RKDB::CConnectionI> m_connection;
    std::shared_ptr<RKDB::CRecFinder> m_finder;
    std::shared_ptr<RKDB::CCommandI> m_previewIds;
    std::shared_ptr<RKDB::CRecordAddI> m_adder;
};

} // namespace VQISPreview
