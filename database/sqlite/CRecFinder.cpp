/*
 * Looks up one row by key through a prepared select, made on first use and then reused, and
 * remembers the last row found. FindRecord answers from that cache or runs the statement, and
 * gives out a detached copy of the row. The release and reset hooks raise an atomic epoch, which
 * makes the cached row stale without touching it, so they need no lock of the finder.
 */
#include "database/sqlite/CRecFinder.h"

#include "database/interfaces/CCommandI.h"
#include "database/interfaces/CConnectionI.h"
#include "database/sqlite/internal/CRecordSQLiteImpl.h"
#include "database/sqlite/internal/CRecordSetSQLiteFOImpl.h"
#include "database/interfaces/RecordValueConv.h"

#include <new>

namespace RKDB {

CRecFinder::CRecFinder(std::shared_ptr<CSQLiteResourceManagerI> manager, std::shared_ptr<CConnectionI> connection,
                       std::wstring table, std::wstring keyColumn)
    : CSQLiteResourceHolder(std::move(manager)), m_connection(std::move(connection)), m_table(std::move(table)),
      m_keyColumn(std::move(keyColumn))
{
}

// Unregisters before the members are destroyed, so that a walk over the holders does not meet a
// finder partly gone.
CRecFinder::~CRecFinder() { UnregisterHolder(); }

// Two 64-bit integer keys compare by their bits whatever their sign type: VT_I8 5 equals VT_UI8 5,
// but VT_I8 -1 also equals the largest VT_UI8.
bool CRecFinder::KeysEqual(const VARIANT& a, const VARIANT& b)
{
    const bool aInt = a.vt == VT_I8 || a.vt == VT_UI8;
    const bool bInt = b.vt == VT_I8 || b.vt == VT_UI8;
    if (aInt && bInt)
        return a.ullVal == b.ullVal;
    return VariantEqual(a, b);
}

bool CRecFinder::EnsureCommand()
{
    if (m_command)
        return true;
    auto command = m_connection->CreateCommand();
    command->SetText(L"select * from " + m_table + L" where " + m_keyColumn + L" =?");
    if (FAILED(command->Prepare()))
        return false;
    // Kept only after Prepare succeeded, so a failed attempt is made again at the next look-up.
    m_command = std::move(command);
    return true;
}

bool CRecFinder::CacheAnswers(const VARIANT& key) const
{
    // A hit hands out the cached record object itself, so it is limited to the thread that made
    // the entry; another thread runs the statement and replaces the entry.
    return m_cacheValid && m_cachedEpoch == m_epoch.load(std::memory_order_acquire) &&
           m_cachedThread == std::this_thread::get_id() && KeysEqual(key, m_cachedKey);
}

bool CRecFinder::FindRecord(const VARIANT& key, std::shared_ptr<CRecordI>& record)
{
    try {
        // Always the finder's lock first, then the connection's: a walk over the holders
        // takes only the connection's, and the finder's hooks take no lock.
        std::lock_guard lock(m_lock);
        auto holders = GetManager()->LockHolders();
        if (IsReleased() || !EnsureCommand())
            return false;
        if (CacheAnswers(key)) {
            record = m_cachedRecord;
            return true;
        }
        // Read before the statement runs: if the epoch rises meanwhile, the new entry carries the
        // old number and CacheAnswers refuses it.
        const unsigned epoch = m_epoch.load(std::memory_order_acquire);
        std::shared_ptr<CRecordSetI> rs;
        // SQLite does not bind to a statement still in progress, hence Reset before SetParam. A
        // key without a row ends here and leaves the earlier cache entry in place.
        if (FAILED(m_command->Reset()) || FAILED(m_command->SetParam(0, key)) || FAILED(m_command->Execute(rs)) ||
            FAILED(rs->MoveFirst()) || rs->IsEOF())
            return false;
        auto concrete = std::dynamic_pointer_cast<CRecordSetSQLiteFOImpl>(rs);
        std::shared_ptr<CRecordSQLiteImpl> current, detached;
        if (!concrete || FAILED(concrete->GetCurrentRecord(current)) || FAILED(current->MakeDetachedCopy(detached)))
            return false;
        // The values are copied out: leave no statement standing on the row.
        m_command->Reset();
        m_cachedRecord = detached;
        m_cachedKey = key;
        m_cachedThread = std::this_thread::get_id();
        m_cachedEpoch = epoch;
        m_cacheValid = true;
        record = std::move(detached);
        return true;
    } catch (const std::bad_alloc&) {
        throw; // out of memory is no "not found"
    } catch (...) {
        return false;
    }
}

void CRecFinder::Forget(const VARIANT& key)
{
    std::lock_guard lock(m_lock);
    if (m_cacheValid && KeysEqual(key, m_cachedKey)) {
        m_cacheValid = false;
        m_cachedRecord.reset();
        VariantClear(&m_cachedKey);
        m_cachedThread = std::thread::id();
    }
}

void CRecFinder::ReleaseResources()
{
    // Once marked, FindRecord answers false even for a cached key, because it tests IsReleased
    // before the cache.
    MarkReleased();
    m_epoch.fetch_add(1, std::memory_order_acq_rel);
}

void CRecFinder::ResetResources() { m_epoch.fetch_add(1, std::memory_order_acq_rel); }

} // namespace RKDB
