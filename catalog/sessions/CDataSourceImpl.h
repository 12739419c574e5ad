#pragma once
// The sessions tables of the catalogue database. Results and checksums are written as
// unsigned 32-bit values (0xFFFFFFFF stays 4294967295), the start as a date in local time.

#include "catalog/sessions/CDataSourceI.h"
#include "catalog/workspace/CDSTypeRKDBI.h"

namespace RKDB {
class CRecFinder;
}

namespace VQReadISMedia {

class CDataSourceImpl : public CDataSourceI, public CListenRKDBDSEventsI {
public:
    // Listens to the adapter until destroyed.
    explicit CDataSourceImpl(std::shared_ptr<CDSTypeRKDBI> adapter);
    ~CDataSourceImpl() override;
    CDataSourceImpl(const CDataSourceImpl&) = delete;
    CDataSourceImpl& operator=(const CDataSourceImpl&) = delete;

    HRESULT CreateSession(std::int32_t type, std::uint64_t& id) override;
    HRESULT UpdateSession(const CSessionInfo& info) override;
    HRESULT AddEntry(std::uint64_t sessionId, const SSessionEntry& entry) override;
    HRESULT LoadSessions(std::vector<CSessionInfoPtr>& sessions) override;
    HRESULT GetSessionEntries(std::uint64_t sessionId, CSession& session) override;
    HRESULT DeleteSession(std::uint64_t sessionId) override;
    HRESULT DeleteAllSessions() override;
    HRESULT DeleteForItems(const std::set<std::uint64_t>& itemIds) override;

    void ForgetReadRows() override { m_idsLoaded = false; }

    // Both tables are created when missing.
    void OnAttach(const std::shared_ptr<RKDB::CConnectionI>& connection) override;
    void OnDetach() override;

private:
    // Throws E_UNEXPECTED while detached.
    void CheckAttached() const;
    // Throws 0x80070002 for an id that is no session.
    void CheckSession(std::uint64_t sessionId);

    std::shared_ptr<CDSTypeRKDBI> m_adapter;
    std::shared_ptr<RKDB::CConnectionI> m_connection;
    std::shared_ptr<RKDB::CRecFinder> m_finder;
    std::set<std::uint64_t> m_sessionIds;
    bool m_idsLoaded = false;
};

} // namespace VQReadISMedia
