/*
 * Handlers sit in a vector that is replaced as a whole, while each handler's entry is shared by
 * the successive vectors and the snapshots. Enter and Exit count calls in the entry, and Remove
 * marks it as left and waits on that count; the mutex guards both fields.
 */
#include "model/events/CVQEvtHandlerList.h"

#include <algorithm>

namespace {

// The innermost call the calling thread is running right now. Leaving waits for the other
// threads only: the caller's own calls are on its stack below it.
thread_local CVQEvtHandlerList::SRunFrame* t_running = nullptr;

// Nested events can put one handler on this thread's stack several times, so the frames are
// counted, not just searched for.
std::size_t RunningHere(const CVQEvtHandlerList::SEntry& entry)
{
    std::size_t n = 0;
    for (const CVQEvtHandlerList::SRunFrame* f = t_running; f; f = f->prev)
        n += f->entry == &entry ? 1 : 0;
    return n;
}

} // namespace

CVQEvtHandlerList::CVQEvtHandlerList() : m_entries(std::make_shared<const std::vector<EntryPtr>>()) {}

CVQEvtHandlerList::~CVQEvtHandlerList() = default;

void CVQEvtHandlerList::Add(void* handler)
{
    auto entry = std::make_shared<SEntry>();
    entry->handler = handler;
    std::lock_guard lock(m_mutex);
    if (std::any_of(m_entries->begin(), m_entries->end(), [handler](const EntryPtr& e) { return e->handler == handler; }))
        return;
    // A walk may be reading the current vector without the lock, so the change goes into a copy.
    auto next = std::make_shared<std::vector<EntryPtr>>();
    next->reserve(m_entries->size() + 1);
    *next = *m_entries;
    next->push_back(std::move(entry));
    m_entries = std::move(next);
}

void CVQEvtHandlerList::Remove(void* handler)
{
    std::unique_lock lock(m_mutex);
    const std::vector<EntryPtr>& current = *m_entries;
    auto it = std::find_if(current.begin(), current.end(),
                           [handler](const EntryPtr& e) { return e->handler == handler; });
    if (it == current.end())
        return;
    // This copy keeps the entry alive for the wait below; replacing m_entries may free the old
    // vector, after which current and it dangle.
    EntryPtr entry = *it;
    entry->left = true;
    auto next = std::make_shared<std::vector<EntryPtr>>();
    next->reserve(current.size() - 1);
    next->insert(next->end(), current.begin(), it);
    next->insert(next->end(), it + 1, current.end());
    m_entries = std::move(next);

    // If a handler removes itself while one other thread also runs it, inside is 2 and mine is 1,
    // so the wait ends when the other call exits. Waiting for 0 would never end.
    const std::size_t mine = RunningHere(*entry);
    m_left.wait(lock, [&] { return entry->inside == mine; });
}

CVQEvtHandlerList::Snapshot CVQEvtHandlerList::GetSnapshot() const
{
    std::lock_guard lock(m_mutex);
    return m_entries;
}

std::size_t CVQEvtHandlerList::Count() const
{
    std::lock_guard lock(m_mutex);
    return m_entries->size();
}

bool CVQEvtHandlerList::Enter(SEntry& entry, SRunFrame& frame)
{
    {
        // Test and count share one lock; otherwise Remove could see no calls and return just
        // before the handler is entered.
        std::lock_guard lock(m_mutex);
        if (entry.left)
            return false;
        ++entry.inside;
    }
    // The chain belongs to this thread alone and needs no lock.
    frame.entry = &entry;
    frame.prev = t_running;
    t_running = &frame;
    return true;
}

void CVQEvtHandlerList::Exit(SEntry& entry, SRunFrame& frame)
{
    // Calls end in the reverse order they began, so the frame is the innermost one.
    for (SRunFrame** link = &t_running; *link; link = &(*link)->prev) {
        if (*link == &frame) {
            *link = frame.prev;
            break;
        }
    }
    {
        std::lock_guard lock(m_mutex);
        --entry.inside;
    }
    // Removers of different entries wait on the same condition, so waking just one could pick a
    // thread whose count has not changed.
    m_left.notify_all();
}
