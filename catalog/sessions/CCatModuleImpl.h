#pragma once
// The media-reading sessions module: the catalogue's log of scans and verifications of
// media, with the items whose reading failed. Deleting an item of its own catalogue
// deletes the sessions it was the root of (with all their entries) and its own entries.

#include "catalog/module/CCatModuleBase.h"
#include "catalog/sessions/CCatModuleI.h"
#include "catalog/sessions/CDataSourceI.h"
#include "model/events/ItemModelEvents.h"
#include "model/item/CVQCatModuleISI.h"

namespace VQReadISMedia {

class CCatModuleImpl : public CCatModuleI,
                       public CCatModuleBase<CCatModuleImpl, CISDeletedEvt> {
public:
    explicit CCatModuleImpl(std::shared_ptr<CDataSourceI> dataSource);
    ~CCatModuleImpl() override;
    CCatModuleImpl(const CCatModuleImpl&) = delete;
    CCatModuleImpl& operator=(const CCatModuleImpl&) = delete;

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    void GetModuleInfo(std::shared_ptr<CVQCatModuleInfoI>& info) override { AnswerModuleInfo(info); }
    HRESULT Attach(const std::weak_ptr<CVQCatalog>& catalog) override;
    HRESULT Detach() override;
    HRESULT Compact() override { return S_OK; }
    void Flush() override {}
    bool IsModified() override { return false; }
    void ClearModified() override {}
    void DumpStatistics(const CatStatWriter&) override {}
    // Taken back, a savepoint takes the sessions and entries it wrote or deleted with it:
    // the list of sessions, and the ids the data source knows, are read again.
    void OnSavepointEnded(bool kept) override;

    HRESULT VerifyMedia(const CVQISPtr& root, const CISReadingUICallbackPtr& ui, std::uint64_t& sessionId) override;
    HRESULT BeginSession(const CISReadingUICallbackPtr& ui, CVQISMediaReaderCallbackPtr& callback,
                         std::uint64_t& sessionId) override;
    bool GetSessionCount(std::size_t& count) override;
    bool GetSession(std::size_t index, CSessionInfoPtr& info) override;
    bool GetSessionEntries(std::uint64_t sessionId, CSession& session) override;
    bool DeleteSession(std::uint64_t sessionId) override;
    bool DeleteAllSessions() override;

    // Always true.
    bool OnEvent(const CISDeletedEvt& event, CVQCmdCallbackI* callback) override;

    // The callback of one session: records an entry per failed item or checksum mismatch
    // and ends or cancels the session.
    class CISMediaReaderCallbackImpl : public CVQISMediaReaderCallbackI {
    public:
        CISMediaReaderCallbackImpl(std::uint64_t sessionId, std::shared_ptr<CDataSourceI> dataSource,
                                   CISReadingUICallbackPtr ui);
        // False (the reading ends) once the UI context's breaker is set or an entry could
        // not be recorded.
        bool OnItemRead(const CVQISPtr& item, const SISReadingRecord& record) override;
        HRESULT AddEntries(const std::vector<SSessionEntry>& entries) override;
        HRESULT EndSession(const CSessionInfo& info) override;
        HRESULT CancelSession() override;

    private:
        std::uint64_t m_sessionId;
        std::shared_ptr<CDataSourceI> m_dataSource;
        CISReadingUICallbackPtr m_ui;
    };

private:
    bool LoadSessionCache();

    std::shared_ptr<CDataSourceI> m_dataSource;
    std::weak_ptr<CVQCatalog> m_catalog;
    std::weak_ptr<CVQCatModuleISI> m_items;
    std::vector<CSessionInfoPtr> m_sessions;
    bool m_sessionsValid = false;
};

} // namespace VQReadISMedia
