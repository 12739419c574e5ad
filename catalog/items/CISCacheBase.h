#pragma once
// The write-back cache of the items module: the items it created or loaded, by id, with
// the column bits each still has to write. Oldest first out; an entry whose item is held
// anywhere else is never evicted, so the cache can grow past its capacity while callers
// hold items (logged once per overflow). Dirty entries that leave the cache are written
// through the module.
//
// Entries found held wait apart, oldest first, and are looked at again from the oldest up
// to the first one still held: a scan holds thousands of items at once (the folders whose
// members still wait in its queue), and walking past all of them on every addition made
// adding items quadratic. A held entry younger than one still held may therefore stay a
// while after it was let go.
//
// Items dropped by RemoveAll (the module's flush) while callers still hold them are
// remembered weakly: a later mark for such an item re-enters it with the mark, and a
// look-up finds it again, so a change made through an item held across a flush is never
// lost and one id never has two item objects.

#include "model/item/CVQISImplEx.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <unordered_map>

class CISCacheBase {
public:
    // Writes one item with the given column bits; throws CVQError when it cannot.
    using Writer = std::function<void(const CVQISImplExPtr& item, DWORD bits)>;

    struct SStats {
        std::size_t count = 0;
        std::size_t maxEntries = 0; // capacity - 1
        std::uint64_t hits = 0;
        std::uint64_t misses = 0;
    };

    CISCacheBase(std::size_t capacity, Writer writer);
    ~CISCacheBase();
    CISCacheBase(const CISCacheBase&) = delete;
    CISCacheBase& operator=(const CISCacheBase&) = delete;

    bool Lookup(ULONGLONG id, CVQISImplExPtr& item);
    // Enters or replaces the entry, evicting (and writing) old free entries first. The
    // writer's failure is returned; the entry is entered all the same.
    HRESULT Add(ULONGLONG id, const CVQISImplExPtr& item, DWORD mask);
    // ORs the bits into the entry of the id; an item held across a flush is re-entered with
    // them. False when no item of that id exists in memory (nothing to carry the mark).
    bool MarkDirty(ULONGLONG id, DWORD bits);
    // Writes every marked entry and clears its marks; throws the writer's error.
    void WriteDirty();
    // Resets the statistics and drops every entry; marked ones are written first (throws).
    void RemoveAll();
    // Drops the entry of the id (a deleted item) and its marks; other entries keep theirs.
    void Remove(ULONGLONG id);
    // Remove, answering the item of the id when one is alive (cached, or held since a flush).
    CVQISImplExPtr Take(ULONGLONG id);
    // The items held by callers since the last RemoveAll, as remembered weakly.
    std::vector<CVQISImplExPtr> GetHeldItems();
    // Remembers the item weakly, as RemoveAll remembers an item held by a caller (a deleted
    // item that is in the catalogue again); nothing when the id is cached.
    void RememberHeld(const CVQISImplExPtr& item);
    bool Contains(ULONGLONG id) const;
    // The entry's item and marks; false when not cached.
    bool GetEntry(ULONGLONG id, CVQISImplExPtr* item, DWORD* mask) const;
    // Every item in the cache (not those remembered weakly after a flush); with flags, only
    // the items that have none of them.
    std::vector<CVQISImplExPtr> GetItems(DWORD without = 0) const;
    SStats GetStats() const;

private:
    struct SNode {
        CVQISImplExPtr item;
        DWORD mask = 0;
        std::list<ULONGLONG>::iterator age;
        bool held = false; // in m_heldAge, not in m_age
    };
    struct SPendingWrite {
        CVQISImplExPtr item;
        DWORD mask;
    };

    // Under the lock: drops free entries from the old end until the count is within the
    // setting; marked ones go to the write queue.
    void EvictLocked(std::vector<SPendingWrite>& writes);
    void Flush(std::vector<SPendingWrite>& writes);
    // Under the lock: an item held by a caller since it left the cache comes back with
    // the mask; false when none is alive.
    bool ReenterHeldLocked(ULONGLONG id, DWORD mask, CVQISImplExPtr* item);
    void PruneHeld();
    // Under the lock: takes the node's id out of the age list it is in.
    void UnlinkLocked(const SNode& node);

    const std::size_t m_maxEntries;
    Writer m_writer;
    mutable std::mutex m_lock;
    std::unordered_map<ULONGLONG, SNode> m_nodes;
    std::list<ULONGLONG> m_age;     // oldest first, not found held
    std::list<ULONGLONG> m_heldAge; // found held when last looked at, oldest first (all older than m_age)
    std::unordered_map<ULONGLONG, std::weak_ptr<CVQISImplEx>> m_held;
    std::uint64_t m_hits = 0;
    std::uint64_t m_misses = 0;
    bool m_overflowLogged = false;
};
