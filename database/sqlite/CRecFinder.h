#pragma once
// Fetches one row by its key, again and again; shared by threads.

#include "database/interfaces/CRecordI.h"
#include "database/sqlite/internal/CSQLiteResourceHolder.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace RKDB {

class CCommandI;
class CConnectionI;

class CRecFinder : public CSQLiteResourceHolder {
public:
    CRecFinder(std::shared_ptr<CSQLiteResourceManagerI> manager, std::shared_ptr<CConnectionI> connection,
               std::wstring table, std::wstring keyColumn);
    ~CRecFinder() override;

    // True and the row whose key column equals the key. The record holds its own values:
    // later look-ups, by this thread or another, never change it. Any failure answers
    // false, except running out of memory: std::bad_alloc is passed on.
    bool FindRecord(const VARIANT& key, std::shared_ptr<CRecordI>& record);
    // Drops the cached entry of that key, whichever thread made it, so that the next
    // look-up reads the row again.
    void Forget(const VARIANT& key);

    // Neither takes the finder's lock: the connection calls them while it holds its own,
    // and a look-up takes the two in the other order.
    void ReleaseResources() override;
    void ResetResources() override;

    static bool KeysEqual(const VARIANT& a, const VARIANT& b);

private:
    bool EnsureCommand();
    bool CacheAnswers(const VARIANT& key) const;

    std::shared_ptr<CConnectionI> m_connection;
    std::wstring m_table;
    std::wstring m_keyColumn;

    std::mutex m_lock; // guards everything below but the epoch
    std::shared_ptr<CCommandI> m_command;
    std::shared_ptr<CRecordI> m_cachedRecord;
    VARIANT m_cachedKey;
    std::thread::id m_cachedThread;
    bool m_cacheValid = false;
    unsigned m_cachedEpoch = 0;
    // Raised by every commit, rollback and close; a cache entry of an older epoch is stale.
    std::atomic<unsigned> m_epoch{0};
};

} // namespace RKDB
