#pragma once
// What tasks do with the queue and the contexts of its elements: number a task, pass the
// inheritable contexts of a parent on to a child's element, find a context of a kind, and
// withdraw what a failed attempt queued.

#include "scan/queue/CScanCntxContainerStorageHolderImpl.h"
#include "scan/queue/CScanCntxEqualPathImpl.h"
#include "scan/queue/CScanTaskQueue.h"

#include "model/item/SNestedElementInfo.h"

#include "platform/win/Guid.h"

#include <cstdint>
#include <memory>

namespace VQScan {

// The task's id becomes the queue's next id, its parent-task id the given one (0 for a
// task started by the scanner itself).
void SetTaskIds(CScanTaskI& task, CScanTaskQueue& queue, std::uint64_t parentTaskId);
// SetTaskIds, then the child takes the information origin that the nested element brings.
void SetChildTaskIds(CScanTaskI& child, CScanTaskQueue& queue, std::uint64_t parentTaskId,
                     const SNestedElementInfo& nested);
// The new element gets a new holder with the parent's inheritable contexts in their order,
// the child task and the queue.
void InheritContexts(SScanQueueElement& element, const SScanQueueElement& parent, CScanTaskQueue& queue,
                     const CScanTaskPtr& child);
// Replaces the holder's first context that answers iid, else appends the context.
void ReplaceOrAddContext(CScanCntxHolder& holder, const CScanCntxPtr& context, const GUID& iid);
// The holder's first context of that kind; empty when there is none (or no holder).
std::shared_ptr<CScanCntxEqualPathImpl> FindEqualPathContext(const CScanCntxHolderPtr& holder);
std::shared_ptr<CScanCntxContainerStorageHolderImpl> FindContainerStorageContext(const CScanCntxHolderPtr& holder);
// Removes from the back of the queue the elements whose task the current element's task
// queued (before a phase is tried again); stops at the first element of another parent.
void RemoveQueuedChildren(const SScanQueueElement& current, CScanTaskQueue& queue);

} // namespace VQScan
