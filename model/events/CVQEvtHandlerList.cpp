#include "model/events/CVQEvtHandlerList.h"

#include <algorithm>

namespace {

// The entries the calling thread is running right now (innermost last). Leaving waits
// for the other threads only: the caller's own calls are on its stack below it.
thread_local std::vector<const CVQEvtHandlerList::SEntry*> t_running;

std::size_t RunningHere(const CVQEvtHandlerList::SEntry& entry)
{
    return static_cast<std::size_t>(std::count(t_running.begin(), t_running.end(), &entry));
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
    EntryPtr entry = *it;
    entry->left = true;
    auto next = std::make_shared<std::vector<EntryPtr>>();
    next->reserve(current.size() - 1);
    next->insert(next->end(), current.begin(), it);
    next->insert(next->end(), it + 1, current.end());
    m_entries = std::move(next);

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

bool CVQEvtHandlerList::Enter(SEntry& entry)
{
    {
        std::lock_guard lock(m_mutex);
        if (entry.left)
            return false;
        ++entry.inside;
    }
    t_running.push_back(&entry);
    return true;
}

void CVQEvtHandlerList::Exit(SEntry& entry)
{
    auto it = std::find(t_running.rbegin(), t_running.rend(), &entry);
    if (it != t_running.rend())
        t_running.erase(std::next(it).base());
    {
        std::lock_guard lock(m_mutex);
        --entry.inside;
    }
    m_left.notify_all();
}
