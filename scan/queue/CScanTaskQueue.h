#pragma once
// The first-in first-out queue of scan tasks: tasks are pushed at the back and run from the
// front, so the tree below a starting item is scanned breadth-first. Removal at the back
// withdraws what a failed attempt queued. Every queue hands out its own task ids (1, 2, 3,
// ...). One worker thread uses a queue; nothing is locked.

#include "scan/queue/SScanQueueElement.h"

#include "core/files/CVQSimpleRecIDGen.h"

#include <cstdint>
#include <deque>

namespace VQScan {

class CScanTaskQueue {
public:
    CScanTaskQueue() = default;
    CScanTaskQueue(const CScanTaskQueue&) = delete;
    CScanTaskQueue& operator=(const CScanTaskQueue&) = delete;

    // False (and nothing queued) when the element names another queue as its owner.
    bool Push(const SScanQueueElement& element);
    bool Push(SScanQueueElement&& element);
    // The element at the front; the queue must not be empty.
    SScanQueueElement& Front();
    const SScanQueueElement& Back() const;
    void PopFront();
    void PopBack();
    bool IsEmpty() const { return m_elements.empty(); }
    std::size_t GetSize() const { return m_elements.size(); }
    // The next task id of this queue.
    std::uint64_t NextTaskId();

private:
    std::deque<SScanQueueElement> m_elements;
    CVQSimpleRecIDGen m_ids;
};

} // namespace VQScan
