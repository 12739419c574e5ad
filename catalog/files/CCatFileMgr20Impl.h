#pragma once
// The file manager of engine-2.0 files (one SQLite database). While it lives the file sits
// inside one exclusive transaction: other users of the file see it busy, and closing
// without a commit abandons everything since the last one.
//
// A new file replaces an existing one only once it is complete (FinishCreate): until then
// the old file waits beside it under another name and comes back when the creation fails.
// A commit whose transaction cannot be held again leaves the manager invalid: the
// connection is closed so that nothing can go on writing outside a transaction.

#include "catalog/workspace/CCatFileMgrI.h"
#include "database/interfaces/CDBEngineI.h"

#include <optional>
#include <set>

class CCatFileMgr20Impl : public CCatFileMgrI {
public:
    // Throws CVQError. The engine is for tests; the SQLite engine by default.
    CCatFileMgr20Impl(const std::wstring& path, const GUID& catalogGuid, bool create,
                      std::shared_ptr<RKDB::CDBEngineI> engine = nullptr);
    ~CCatFileMgr20Impl() override;
    CCatFileMgr20Impl(const CCatFileMgr20Impl&) = delete;
    CCatFileMgr20Impl& operator=(const CCatFileMgr20Impl&) = delete;

    bool GetPath(std::wstring* path) override;
    void GetLayout(std::shared_ptr<CDWSFilesLayoutI>& layout) override { layout = m_layout; }
    bool RegisterSSDataSource(const std::shared_ptr<CDSTypeSSI>& dataSource) override;
    bool RegisterRKDBDataSource(const std::shared_ptr<CDSTypeRKDBI>& dataSource) override;
    bool RegisterFSExtDataSource(const std::shared_ptr<CDSTypeFSExtI>& dataSource) override;
    HRESULT GetSettings(std::shared_ptr<CVQSettingsFileI>& settings) override;
    HRESULT BeginSave() override;
    HRESULT Commit() override;
    void Rollback() override {}
    HRESULT Compact() override;
    HRESULT MendFile(std::vector<std::wstring>& damaged, std::wstring& kept) override;
    HRESULT WriteCopy(const std::wstring& path) override;
    void FinishCreate() override;
    bool IsValid() const override { return m_valid && !IsTransactionLost(nullptr); }
    bool IsTransactionLost(CVQError* why) const override;

    // How often, and how far apart, the exclusive transaction is begun again after a commit
    // before the file is given up.
    static constexpr int kBeginAttempts = 20;
    static constexpr int kBeginRetryMs = 50;

private:
    void OpenFile(bool create);
    void CreateSettingsTable();
    void MoveOldFileAside();
    void PutOldFileBack();
    void AttachStorage(CDSTypeStorageI& dataSource, bool external);
    void DetachAll();
    void ReattachAll();
    // Commits (and compacts when asked), then holds the file again. Throws CVQError.
    HRESULT CommitAndHoldAgain(bool compact);
    HRESULT BeginExclusiveWithRetry();
    // MendFile with the data sources detached and the file held. Throws CVQError.
    HRESULT MendDetached(std::vector<std::wstring>& damaged, std::wstring& kept);
    // The exclusive transaction is gone: nothing may write any more.
    void GiveUpFile();

    std::wstring m_path;
    GUID m_catalogGuid;
    std::shared_ptr<RKDB::CDBEngineI> m_engine;
    std::shared_ptr<RKDB::CConnectionI> m_connection;
    std::shared_ptr<CDWSFilesLayoutI> m_layout;
    std::set<std::shared_ptr<CDSTypeRKDBI>> m_rkdbSources;
    std::set<std::shared_ptr<CDSTypeSSI>> m_ssSources;
    std::set<std::shared_ptr<CDSTypeFSExtI>> m_fsExtSources;
    std::wstring m_oldFileAside; // the replaced file until FinishCreate
    bool m_createPending = false;
    bool m_valid = true;
    // The error after which the engine undid a commit as a whole (the file was given up).
    std::optional<CVQError> m_lost;
};
