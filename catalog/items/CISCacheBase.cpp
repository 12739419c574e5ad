/*
 * Keeps items by id in a hash map, with two age lists beside it and a mask of unwritten column
 * bits in each node. A list element is the id of one node and the node keeps the iterator back to
 * it, so map and lists must change together under m_lock. The writer is called with m_lock
 * released: Add collects what must be written in a vector and WriteDirty takes a snapshot, and
 * both write afterwards. An id is in m_nodes or in the weak map m_held, not in both.
 */
#include "catalog/items/CISCacheBase.h"

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"

// The subtraction is guarded because the initializer runs before the body checks capacity: 0 - 1
// would wrap to the largest size_t.
CISCacheBase::CISCacheBase(std::size_t capacity, Writer writer)
    : m_maxEntries(capacity > 0 ? capacity - 1 : 0), m_writer(std::move(writer))
{
    VQVerify(capacity > 0);
    VQVerify(static_cast<bool>(m_writer));
    m_nodes.reserve(capacity + 1);
}

// Nothing is written: the module writes only on flush or eviction.
CISCacheBase::~CISCacheBase() = default;

// A hit leaves the entry where it is in its age list: age counts from the time of entry, not from
// the last use.
bool CISCacheBase::Lookup(ULONGLONG id, CVQISImplExPtr& item)
{
    std::lock_guard lock(m_lock);
    auto it = m_nodes.find(id);
    if (it != m_nodes.end()) {
        ++m_hits;
        item = it->second.item;
        return true;
    }
    // Counted as a miss even when the item then comes back from m_held.
    ++m_misses;
    // Still held by a caller: the same object goes back into the cache.
    return ReenterHeldLocked(id, 0, &item);
}

// The weak entry is erased whether or not its object is still alive. A revived item enters as the
// youngest, and nothing is evicted here, so the count may pass the limit until a later Add.
bool CISCacheBase::ReenterHeldLocked(ULONGLONG id, DWORD mask, CVQISImplExPtr* item)
{
    auto held = m_held.find(id);
    if (held == m_held.end())
        return false;
    CVQISImplExPtr alive = held->second.lock();
    m_held.erase(held);
    if (!alive)
        return false;
    m_age.push_back(id);
    m_nodes.emplace(id, SNode{alive, mask, std::prev(m_age.end())});
    if (item)
        *item = std::move(alive);
    return true;
}

// The iterator belongs to the list that node.held names; erasing it through the other one is
// undefined behaviour. Call this before the node is erased, because the node holds the iterator.
void CISCacheBase::UnlinkLocked(const SNode& node)
{
    (node.held ? m_heldAge : m_age).erase(node.age);
}

void CISCacheBase::EvictLocked(std::vector<SPendingWrite>& writes)
{
    const auto evict = [&](std::list<ULONGLONG>& list, bool stopAtHeld) {
        for (auto it = list.begin(); it != list.end() && m_nodes.size() > m_maxEntries;) {
            auto node = m_nodes.find(*it);
            // Held anywhere else: it stays, whatever its age.
            if (node->second.item.use_count() > 1) {
                if (stopAtHeld)
                    return;
                const auto next = std::next(it);
                node->second.held = true;
                // splice moves the list element without invalidating its iterator, so the node's
                // age stays usable. The next position is taken first, because it would otherwise
                // be lost to the other list.
                m_heldAge.splice(m_heldAge.end(), m_age, it);
                it = next;
                continue;
            }
            if (node->second.mask)
                writes.push_back({std::move(node->second.item), node->second.mask});
            m_nodes.erase(node);
            it = list.erase(it);
        }
    };
    // Goes first because its ids are the older ones. The second pass may append to this list, but
    // does not walk it again.
    evict(m_heldAge, true);
    evict(m_age, false);
    if (m_nodes.size() > m_maxEntries) {
        if (!m_overflowLogged) {
            m_overflowLogged = true;
            CRKLog::Instance().LogFormat(RKLOG_LEVEL_WARNING,
                                         L"The item cache holds %zu items, more than its %zu: callers hold them.",
                                         m_nodes.size(), m_maxEntries + 1);
        }
    } else {
        m_overflowLogged = false;
    }
}

void CISCacheBase::Flush(std::vector<SPendingWrite>& writes)
{
    // Every queued entry is tried; the first failure is raised after the rest were written.
    std::exception_ptr failure;
    for (SPendingWrite& write : writes) {
        try {
            m_writer(write.item, write.mask);
        } catch (const CVQError&) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    writes.clear();
    if (failure)
        std::rethrow_exception(failure);
}

HRESULT CISCacheBase::Add(ULONGLONG id, const CVQISImplExPtr& item, DWORD mask)
{
    try {
        VQVerifyNotNull(item);
        std::vector<SPendingWrite> writes;
        {
            std::lock_guard lock(m_lock);
            m_held.erase(id);
            auto existing = m_nodes.find(id);
            if (existing != m_nodes.end()) {
                if (existing->second.item == item) {
                    existing->second.mask |= mask;
                    return S_OK;
                }
                // Another object of the id: what the old one still had to write is written.
                if (existing->second.mask)
                    writes.push_back({existing->second.item, existing->second.mask});
                UnlinkLocked(existing->second);
                m_nodes.erase(existing);
            }
            // Eviction runs before the new entry and stops at m_maxEntries, so the count settles
            // at the capacity. With capacity 4 the limit is 3: a fourth item enters with nothing
            // evicted, and a fifth finds 4 entries, drops one free entry to reach 3 and brings the
            // count back to 4.
            if (m_nodes.size() + 1 >= m_maxEntries)
                EvictLocked(writes);
            m_age.push_back(id);
            m_nodes.emplace(id, SNode{item, mask, std::prev(m_age.end())});
        }
        Flush(writes);
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

bool CISCacheBase::MarkDirty(ULONGLONG id, DWORD bits)
{
    std::lock_guard lock(m_lock);
    auto it = m_nodes.find(id);
    if (it != m_nodes.end()) {
        it->second.mask |= bits;
        return true;
    }
    // Held across a flush: the item comes back with its mark, so the change is written
    // at the next flush or eviction.
    return ReenterHeldLocked(id, bits, nullptr);
}

void CISCacheBase::WriteDirty()
{
    std::vector<std::pair<ULONGLONG, SPendingWrite>> dirty;
    {
        std::lock_guard lock(m_lock);
        for (const std::list<ULONGLONG>* list : {&m_heldAge, &m_age}) {
            for (ULONGLONG id : *list) {
                const SNode& node = m_nodes.at(id);
                if (node.mask)
                    dirty.push_back({id, {node.item, node.mask}});
            }
        }
    }
    for (auto& [id, write] : dirty) {
        m_writer(write.item, write.mask);
        std::lock_guard lock(m_lock);
        // The entry may have been replaced or removed while the writer ran without the lock. Just
        // the written bits are cleared: with 0x3 written and 0x4 marked meanwhile, 0x7 becomes
        // 0x4.
        auto it = m_nodes.find(id);
        if (it != m_nodes.end() && it->second.item == write.item)
            it->second.mask &= ~write.mask;
    }
}

// Takes no lock itself; RemoveAll and GetHeldItems call it with m_lock held.
void CISCacheBase::PruneHeld()
{
    for (auto it = m_held.begin(); it != m_held.end();)
        it = it->second.expired() ? m_held.erase(it) : std::next(it);
}

void CISCacheBase::RemoveAll()
{
    // Must come before the lock, since WriteDirty locks the same non-recursive mutex. If it
    // throws, no entry has been dropped.
    WriteDirty();
    std::lock_guard lock(m_lock);
    m_hits = 0;
    m_misses = 0;
    PruneHeld();
    for (auto& [id, node] : m_nodes)
        if (node.item.use_count() > 1)
            m_held[id] = node.item;
    m_nodes.clear();
    m_age.clear();
    m_heldAge.clear();
    m_overflowLogged = false;
}

void CISCacheBase::Remove(ULONGLONG id) { Take(id); }

// The marks of a cached entry go with it and nothing is written. Both maps are cleared of the id,
// so a later MarkDirty cannot bring the item back.
CVQISImplExPtr CISCacheBase::Take(ULONGLONG id)
{
    std::lock_guard lock(m_lock);
    CVQISImplExPtr item;
    if (const auto held = m_held.find(id); held != m_held.end()) {
        item = held->second.lock();
        m_held.erase(held);
    }
    if (const auto it = m_nodes.find(id); it != m_nodes.end()) {
        item = std::move(it->second.item);
        UnlinkLocked(it->second);
        m_nodes.erase(it);
    }
    return item;
}

std::vector<CVQISImplExPtr> CISCacheBase::GetHeldItems()
{
    std::lock_guard lock(m_lock);
    PruneHeld();
    std::vector<CVQISImplExPtr> items;
    items.reserve(m_held.size());
    for (const auto& [id, held] : m_held)
        if (CVQISImplExPtr item = held.lock())
            items.push_back(std::move(item));
    return items;
}

void CISCacheBase::RememberHeld(const CVQISImplExPtr& item)
{
    VQVerifyNotNull(item);
    std::lock_guard lock(m_lock);
    // A cached id is skipped, which keeps it out of both maps at once.
    if (!m_nodes.count(item->GetID()))
        m_held[item->GetID()] = item;
}

bool CISCacheBase::Contains(ULONGLONG id) const
{
    std::lock_guard lock(m_lock);
    return m_nodes.count(id) != 0;
}

bool CISCacheBase::GetEntry(ULONGLONG id, CVQISImplExPtr* item, DWORD* mask) const
{
    std::lock_guard lock(m_lock);
    auto it = m_nodes.find(id);
    if (it == m_nodes.end())
        return false;
    if (item)
        *item = it->second.item;
    if (mask)
        *mask = it->second.mask;
    return true;
}

std::vector<CVQISImplExPtr> CISCacheBase::GetItems(DWORD without) const
{
    std::lock_guard lock(m_lock);
    std::vector<CVQISImplExPtr> items;
    if (!without)
        items.reserve(m_nodes.size());
    for (const auto& [id, node] : m_nodes) {
        if (!(node.item->GetFlags() & without))
            items.push_back(node.item);
    }
    return items;
}

CISCacheBase::SStats CISCacheBase::GetStats() const
{
    std::lock_guard lock(m_lock);
    return SStats{m_nodes.size(), m_maxEntries, m_hits, m_misses};
}
