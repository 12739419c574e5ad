#pragma once
// The handler list of one event type. Events are fired on worker threads (scans,
// updates) while windows create and destroy handlers on the GUI thread, so:
// - joining and leaving publish a new list under a lock; firing takes the current list
//   without copying it (copy on write) and walks that snapshot;
// - a handler that left the list is never entered again, even by a walk that started
//   before it left;
// - leaving waits until no other thread is inside the handler, so a handler's
//   destructor never returns while another thread still runs it.
// Handlers are kept as plain pointers and never owned.

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

class CVQEvtHandlerList {
public:
    struct SEntry {
        void* handler = nullptr;
        bool left = false;       // guarded by the list's mutex
        std::size_t inside = 0;  // threads (or re-entries) currently running the handler
    };
    using EntryPtr = std::shared_ptr<SEntry>;
    using Snapshot = std::shared_ptr<const std::vector<EntryPtr>>;

    CVQEvtHandlerList();
    ~CVQEvtHandlerList();
    CVQEvtHandlerList(const CVQEvtHandlerList&) = delete;
    CVQEvtHandlerList& operator=(const CVQEvtHandlerList&) = delete;

    // Appends handler; nothing when it is already listed.
    void Add(void* handler);
    // Unlinks the first entry of handler (nothing when absent), then waits until no other
    // thread is inside it. A thread may remove a handler it is itself running.
    void Remove(void* handler);
    Snapshot GetSnapshot() const;
    std::size_t Count() const;

    // Marks the calling thread as running the entry's handler; false (and no mark) when
    // the handler has left the list.
    // A call in progress on the calling thread; the calls of one thread form a stack
    // through prev (kept in trivially destructible thread storage, so that events fired
    // while the program's statics are destroyed still work).
    struct SRunFrame {
        const SEntry* entry = nullptr;
        SRunFrame* prev = nullptr;
    };
    bool Enter(SEntry& entry, SRunFrame& frame);
    void Exit(SEntry& entry, SRunFrame& frame);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_left;
    Snapshot m_entries;
};

// Brackets one call of a handler; leaves the handler even when the call throws.
class CVQEvtHandlerCall {
public:
    CVQEvtHandlerCall(CVQEvtHandlerList& list, CVQEvtHandlerList::SEntry& entry)
        : m_list(list), m_entry(entry), m_entered(list.Enter(entry, m_frame))
    {
    }
    ~CVQEvtHandlerCall()
    {
        if (m_entered)
            m_list.Exit(m_entry, m_frame);
    }
    CVQEvtHandlerCall(const CVQEvtHandlerCall&) = delete;
    CVQEvtHandlerCall& operator=(const CVQEvtHandlerCall&) = delete;
    bool Entered() const { return m_entered; }

private:
    CVQEvtHandlerList& m_list;
    CVQEvtHandlerList::SEntry& m_entry;
    CVQEvtHandlerList::SRunFrame m_frame;
    bool m_entered;
};
