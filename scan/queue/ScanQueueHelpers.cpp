/*
 * Numbers new tasks, fills a child's queue element from its parent's, and looks up or replaces
 * contexts by interface id. Contexts are identified by asking QueryInterface, never by their
 * concrete type, so list order decides which one wins when several answer the same id. Withdrawing
 * queued children relies on the ids given here, because it matches a task's own id against the
 * parent ids at the back of the queue.
 */
#include "scan/queue/ScanQueueHelpers.h"

#include "core/errors/VQError.h"

namespace VQScan {
namespace {

bool Answers(const CScanCntxPtr& context, const GUID& iid)
{
    std::shared_ptr<void> out;
    return context && context->QueryInterface(iid, out);
}

// The cast from void is unchecked: iid must be the one for which QueryInterface hands out a T.
template <typename T>
std::shared_ptr<T> FindContext(const CScanCntxHolderPtr& holder, const GUID& iid)
{
    if (!holder)
        return nullptr;
    for (const CScanCntxPtr& context : holder->contexts) {
        std::shared_ptr<void> out;
        if (context && context->QueryInterface(iid, out))
            return std::static_pointer_cast<T>(out);
    }
    return nullptr;
}

} // namespace

void SetTaskIds(CScanTaskI& task, CScanTaskQueue& queue, std::uint64_t parentTaskId)
{
    task.SetId(queue.NextTaskId());
    task.SetParentId(parentTaskId);
}

void SetChildTaskIds(CScanTaskI& child, CScanTaskQueue& queue, std::uint64_t parentTaskId,
                     const SNestedElementInfo& nested)
{
    SetTaskIds(child, queue, parentTaskId);
    if (nested.origin)
        child.SetInfOrigin(nested.origin);
}

void InheritContexts(SScanQueueElement& element, const SScanQueueElement& parent, CScanTaskQueue& queue,
                     const CScanTaskPtr& child)
{
    // A separate holder lets the child replace or add contexts without changing the parent's list.
    // A parent without a holder still gives the child an empty one, not null.
    auto holder = std::make_shared<CScanCntxHolder>();
    if (parent.contexts) {
        for (const CScanCntxPtr& context : parent.contexts->contexts) {
            if (context && context->IsInheritedByChildren())
                holder->contexts.push_back(context);
        }
    }
    element.task = child;
    element.contexts = std::move(holder);
    element.queue = &queue;
}

void ReplaceOrAddContext(CScanCntxHolder& holder, const CScanCntxPtr& context, const GUID& iid)
{
    for (CScanCntxPtr& existing : holder.contexts) {
        if (Answers(existing, iid)) {
            // Overwriting in place keeps the position, and thus the lookup order; later contexts
            // that answer iid stay.
            existing = context;
            return;
        }
    }
    holder.contexts.push_back(context);
}

std::shared_ptr<CScanCntxEqualPathImpl> FindEqualPathContext(const CScanCntxHolderPtr& holder)
{
    return FindContext<CScanCntxEqualPathImpl>(holder, IID_CScanCntxEqualPath);
}

std::shared_ptr<CScanCntxContainerStorageHolderImpl> FindContainerStorageContext(const CScanCntxHolderPtr& holder)
{
    return FindContext<CScanCntxContainerStorageHolderImpl>(holder, IID_CScanCntxContainerStorageHolder);
}

void RemoveQueuedChildren(const SScanQueueElement& current, CScanTaskQueue& queue)
{
    VQVerifyNotNull(current.task);
    const std::uint64_t id = current.task->GetId();
    // With id 7 and queued parents 3, 7, 7, two elements go and the one of parent 3 stays.
    while (queue.IsBackChildOf(id))
        queue.PopBack();
}

} // namespace VQScan
