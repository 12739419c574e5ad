/*
 * Keeps tasks in a deque whose entries are either a single element or a run of children, with
 * m_size counting tasks rather than entries. Front makes a run's child on demand, and PopFront
 * clears it so that the next Front makes the following one.
 */
#include "scan/queue/CScanTaskQueue.h"

#include "core/errors/VQError.h"

#include <utility>

namespace VQScan {

bool CScanTaskQueue::Push(const SScanQueueElement& element)
{
    if (element.queue != this)
        return false;
    m_entries.emplace_back().element = element;
    ++m_size;
    return true;
}

bool CScanTaskQueue::Push(SScanQueueElement&& element)
{
    if (element.queue != this)
        return false;
    m_entries.emplace_back().element = std::move(element);
    ++m_size;
    return true;
}

void CScanTaskQueue::PushChildren(CScanQueuedChildrenPtr children, std::uint64_t parentTaskId)
{
    VQVerifyNotNull(children);
    const std::size_t count = children->GetCount();
    if (count == 0)
        return;
    SEntry& entry = m_entries.emplace_back();
    entry.run = std::move(children);
    // With m_lastId at 7, three children take 8 to 10 and the next id is 11.
    entry.firstId = m_lastId + 1;
    entry.parentId = parentTaskId;
    entry.end = count;
    m_lastId += count;
    m_size += count;
}

SScanQueueElement& CScanTaskQueue::Front()
{
    VQVerify(!m_entries.empty());
    SEntry& entry = m_entries.front();
    // Made once: repeated calls give the same element until it is popped.
    if (entry.run && !entry.element.task)
        entry.run->MakeElement(entry.next, entry.firstId + entry.next, *this, entry.element);
    return entry.element;
}

void CScanTaskQueue::PopFront()
{
    VQVerify(!m_entries.empty());
    SEntry& entry = m_entries.front();
    --m_size;
    // The run's entry stays in front until its last child is popped.
    if (entry.run && ++entry.next < entry.end) {
        entry.element = SScanQueueElement{};
        return;
    }
    m_entries.pop_front();
}

void CScanTaskQueue::PopBack()
{
    VQVerify(!m_entries.empty());
    SEntry& entry = m_entries.back();
    --m_size;
    // With next 1 and end 3, the first call leaves child 1 waiting and the second drops the entry.
    // Ids are not given back.
    if (entry.run && --entry.end > entry.next)
        return;
    m_entries.pop_back();
}

bool CScanTaskQueue::IsBackChildOf(std::uint64_t taskId) const
{
    if (m_entries.empty())
        return false;
    const SEntry& entry = m_entries.back();
    // Waiting children have no task to ask, so the run's own parent id answers.
    if (entry.run)
        return entry.parentId == taskId;
    return entry.element.task && entry.element.task->GetParentId() == taskId;
}

} // namespace VQScan
