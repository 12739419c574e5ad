#pragma once
// The first-in first-out queue of scan tasks: tasks are pushed at the back and run from the
// front, so the tree below a starting item is scanned breadth-first. Removal at the back
// withdraws what a failed attempt queued. Every queue hands out its own task ids (1, 2, 3,
// ...). One worker thread uses a queue; nothing is locked.
//
// The children of one task can be pushed as one run: the run keeps what the children need in
// its own compact form, and the element of each child (its task, its contexts) is made when
// the child comes to the front. A scan's queue holds every entry of the folders listed and
// not scanned yet, so it holds no task of its own for each of them. A run's children take
// their ids when the run is pushed, consecutively, as if each had been pushed in turn.

#include "scan/queue/SScanQueueElement.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

namespace VQScan {

class CScanTaskQueue;

// The children of one task, queued as one run.
class CScanQueuedChildrenI {
public:
    virtual ~CScanQueuedChildrenI() = default;
    virtual std::size_t GetCount() const = 0;
    // The element of the child at index (from 0), its task numbered id, owned by queue.
    virtual void MakeElement(std::size_t index, std::uint64_t id, CScanTaskQueue& queue,
                             SScanQueueElement& element) = 0;
};

using CScanQueuedChildrenPtr = std::shared_ptr<CScanQueuedChildrenI>;

class CScanTaskQueue {
public:
    CScanTaskQueue() = default;
    CScanTaskQueue(const CScanTaskQueue&) = delete;
    CScanTaskQueue& operator=(const CScanTaskQueue&) = delete;

    // False (and nothing queued) when the element names another queue as its owner.
    bool Push(const SScanQueueElement& element);
    bool Push(SScanQueueElement&& element);
    // Queues the children as one run of the task numbered parentTaskId: they take the
    // queue's next ids, one each. Nothing is queued for no children.
    void PushChildren(CScanQueuedChildrenPtr children, std::uint64_t parentTaskId);
    // The element at the front, made now if it is a child of a run; the queue must not be
    // empty.
    SScanQueueElement& Front();
    void PopFront();
    void PopBack();
    // Whether the element at the back has a task that the task numbered taskId queued.
    bool IsBackChildOf(std::uint64_t taskId) const;
    bool IsEmpty() const { return m_entries.empty(); }
    std::size_t GetSize() const { return m_size; }
    // The next task id of this queue.
    std::uint64_t NextTaskId() { return ++m_lastId; }

private:
    struct SEntry {
        // A single element, or the front child of a run once made.
        SScanQueueElement element;
        // A run: its children from next up to end wait, numbered from firstId (of child 0).
        CScanQueuedChildrenPtr run;
        std::uint64_t firstId = 0;
        std::uint64_t parentId = 0;
        std::size_t next = 0;
        std::size_t end = 0;
    };

    std::deque<SEntry> m_entries;
    std::size_t m_size = 0;
    std::uint64_t m_lastId = 0;
};

} // namespace VQScan
