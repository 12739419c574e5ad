#include "scan/queue/CScanTaskQueue.h"

#include "core/errors/VQError.h"

#include <utility>

namespace VQScan {

bool CScanTaskQueue::Push(const SScanQueueElement& element)
{
    if (element.queue != this)
        return false;
    m_elements.push_back(element);
    return true;
}

bool CScanTaskQueue::Push(SScanQueueElement&& element)
{
    if (element.queue != this)
        return false;
    m_elements.push_back(std::move(element));
    return true;
}

SScanQueueElement& CScanTaskQueue::Front()
{
    VQVerify(!m_elements.empty());
    return m_elements.front();
}

const SScanQueueElement& CScanTaskQueue::Back() const
{
    VQVerify(!m_elements.empty());
    return m_elements.back();
}

void CScanTaskQueue::PopFront()
{
    VQVerify(!m_elements.empty());
    m_elements.pop_front();
}

void CScanTaskQueue::PopBack()
{
    VQVerify(!m_elements.empty());
    m_elements.pop_back();
}

std::uint64_t CScanTaskQueue::NextTaskId()
{
    return m_ids.NextID();
}

} // namespace VQScan
