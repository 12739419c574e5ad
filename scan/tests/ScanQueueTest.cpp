#include "scan/queue/CScanTaskQueue.h"
#include "scan/queue/ScanQueueHelpers.h"
#include "testsupport/scan/CScanTaskTestDouble.h"

#include "model/origins/CVQInfOriginFSImpl.h"

#include <gtest/gtest.h>

#include <vector>

using namespace VQScan;

namespace {

// A task with its ids set by the queue, in an element of that queue with its own holder.
SScanQueueElement Element(CScanTaskQueue& queue, std::uint64_t parentTaskId)
{
    auto task = std::make_shared<CScanTaskTestDouble>();
    SetTaskIds(*task, queue, parentTaskId);
    return SScanQueueElement{task, std::make_shared<CScanCntxHolder>(), &queue};
}

// The element of a child of parent, made as a task queues it: inherited contexts, then
// the nested element's own context put in.
SScanQueueElement Child(CScanTaskQueue& queue, const SScanQueueElement& parent, const CScanCntxPtr& own = nullptr)
{
    auto task = std::make_shared<CScanTaskTestDouble>();
    SetChildTaskIds(*task, queue, parent.task->GetId(), SNestedElementInfo{});
    SScanQueueElement element;
    InheritContexts(element, parent, queue, task);
    if (own)
        ReplaceOrAddContext(*element.contexts, own, IID_CScanCntxContainerStorageHolder);
    return element;
}

std::vector<std::uint64_t> DrainIds(CScanTaskQueue& queue)
{
    std::vector<std::uint64_t> ids;
    while (!queue.IsEmpty()) {
        ids.push_back(queue.Front().task->GetId());
        queue.PopFront();
    }
    return ids;
}

} // namespace

TEST(ScanQueue, FirstInFirstOutWithIdsOfItsOwnAndNoForeignElements)
{
    CScanTaskQueue queue;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(queue.Push(Element(queue, 0)));

    // An element naming another queue (or none) as its owner is refused.
    CScanTaskQueue other;
    EXPECT_FALSE(queue.Push(Element(other, 0)));
    SScanQueueElement orphan = Element(queue, 0); // takes id 4 of this queue
    orphan.queue = nullptr;
    EXPECT_FALSE(queue.Push(orphan));

    EXPECT_EQ(DrainIds(queue), (std::vector<std::uint64_t>{1, 2, 3}));
    // Every queue counts from 1.
    EXPECT_EQ(Element(other, 0).task->GetId(), 2u);
    CScanTaskQueue fresh;
    EXPECT_EQ(Element(fresh, 0).task->GetId(), 1u);
}

TEST(ScanQueue, RemovingQueuedChildrenTakesOnlyWhatThisTaskQueued)
{
    CScanTaskQueue queue;
    SScanQueueElement current = Element(queue, 0);
    SScanQueueElement sibling = Element(queue, 0);
    ASSERT_TRUE(queue.Push(current));
    ASSERT_TRUE(queue.Push(sibling));
    ASSERT_TRUE(queue.Push(Child(queue, sibling))); // queued by the sibling: stays
    SScanQueueElement a = Child(queue, current);
    SScanQueueElement b = Child(queue, current);
    ASSERT_TRUE(queue.Push(a));
    ASSERT_TRUE(queue.Push(b));

    RemoveQueuedChildren(current, queue);
    EXPECT_EQ(DrainIds(queue), (std::vector<std::uint64_t>{1, 2, 3}));

    // With only its own children behind it, the removal stops at the task's own element.
    ASSERT_TRUE(queue.Push(current));
    ASSERT_TRUE(queue.Push(Child(queue, current)));
    RemoveQueuedChildren(current, queue);
    EXPECT_EQ(DrainIds(queue), (std::vector<std::uint64_t>{1}));
}

TEST(ScanQueue, PathContextReachesGrandchildrenContainerOnlyDirectChildren)
{
    CScanTaskQueue queue;
    SScanQueueElement root = Element(queue, 0);
    auto path = std::make_shared<CScanCntxEqualPathImpl>(L"E:\\", L"/media/user/DISC/");
    root.contexts->contexts.push_back(path);
    auto rootContainer = std::make_shared<CScanCntxContainerStorageHolderImpl>(nullptr, nullptr);
    root.contexts->contexts.push_back(rootContainer);

    auto folderContainer = std::make_shared<CScanCntxContainerStorageHolderImpl>(nullptr, nullptr);
    SScanQueueElement child = Child(queue, root, folderContainer);
    SScanQueueElement grandchild = Child(queue, child);

    EXPECT_EQ(FindEqualPathContext(child.contexts), path);
    EXPECT_EQ(FindEqualPathContext(grandchild.contexts), path);
    // The child carries the container it was reported from, not the root's.
    EXPECT_EQ(FindContainerStorageContext(child.contexts), folderContainer);
    EXPECT_EQ(FindContainerStorageContext(grandchild.contexts), nullptr);
    EXPECT_EQ(FindContainerStorageContext(nullptr), nullptr);
    EXPECT_EQ(child.task->GetParentId(), root.task->GetId());
    EXPECT_EQ(grandchild.task->GetParentId(), child.task->GetId());

    // Putting a context of a kind the holder has replaces it in place.
    auto replacement = std::make_shared<CScanCntxContainerStorageHolderImpl>(nullptr, nullptr);
    ReplaceOrAddContext(*root.contexts, replacement, IID_CScanCntxContainerStorageHolder);
    ASSERT_EQ(root.contexts->contexts.size(), 2u);
    EXPECT_EQ(root.contexts->contexts[1], replacement);

    // The substitution maps the stored disc path onto where the disc is now.
    std::wstring stored = L"E:\\music\\a.mp3";
    ASSERT_EQ(path->GetProcessor()->Process(stored), S_OK);
    EXPECT_EQ(stored, L"/media/user/DISC/music/a.mp3");
}

TEST(ScanQueue, AChildTakesTheOriginItsNestedElementBrings)
{
    CScanTaskQueue queue;
    auto task = std::make_shared<CScanTaskTestDouble>();
    SNestedElementInfo nested;
    SetChildTaskIds(*task, queue, 7, nested);
    EXPECT_EQ(task->origin, nullptr);
    nested.origin = std::make_shared<CVQInfOriginFSImpl>(0x1234, 5, L"/media/user/CD/", L"CD");
    SetChildTaskIds(*task, queue, 7, nested);
    EXPECT_EQ(task->origin, nested.origin);
    EXPECT_EQ(task->GetId(), 2u);
    EXPECT_EQ(task->GetParentId(), 7u);
}

// A copied element (an element pushed by reference) carries what the steps of the original
// found out so far, and each copy then keeps its own.
TEST(ScanQueue, ACopiedElementCarriesItsOwnCopyOfTheMemo)
{
    CScanTaskQueue queue;
    const SScanQueueElement empty = Element(queue, 0);
    SScanQueueElement copiedEmpty = empty;
    EXPECT_TRUE(copiedEmpty.memo.Get().fullPath.empty());

    SScanQueueElement original = Element(queue, 0);
    original.memo.Get().fullPath = L"/media/disc/folder";
    original.memo.Get().listedNames = {L"a.txt", L"b.txt"};
    ASSERT_TRUE(queue.Push(original));
    SScanQueueElement& queued = queue.Front();
    EXPECT_EQ(queued.memo.Get().fullPath, L"/media/disc/folder");
    EXPECT_EQ(queued.memo.Get().listedNames, (std::vector<std::wstring>{L"a.txt", L"b.txt"}));

    queued.memo.Get().fullPath = L"/elsewhere";
    EXPECT_EQ(original.memo.Get().fullPath, L"/media/disc/folder");
    SScanQueueElement assigned;
    assigned = original;
    original.memo.Get().listedNames.clear();
    EXPECT_EQ(assigned.memo.Get().listedNames.size(), 2u);
}

namespace {

// A run of children of one task that notes which of them were made, in the order made.
class CNotedRun : public CScanQueuedChildrenI {
public:
    CNotedRun(std::size_t count, std::uint64_t parentTaskId) : m_count(count), m_parentTaskId(parentTaskId) {}

    std::size_t GetCount() const override { return m_count; }
    void MakeElement(std::size_t index, std::uint64_t id, CScanTaskQueue& queue, SScanQueueElement& element) override
    {
        made.push_back(index);
        auto task = std::make_shared<CScanTaskTestDouble>();
        task->SetId(id);
        task->SetParentId(m_parentTaskId);
        element = SScanQueueElement{task, std::make_shared<CScanCntxHolder>(), &queue};
    }

    std::vector<std::size_t> made;

private:
    std::size_t m_count;
    std::uint64_t m_parentTaskId;
};

std::shared_ptr<CNotedRun> PushRun(CScanTaskQueue& queue, std::size_t count, std::uint64_t parentTaskId)
{
    auto run = std::make_shared<CNotedRun>(count, parentTaskId);
    queue.PushChildren(run, parentTaskId);
    return run;
}

} // namespace

// The children of a run take their ids when the run is pushed, as if each had been pushed in
// turn, and each is made only when it comes to the front, once.
TEST(ScanQueue, ARunsChildrenTakeTheirIdsWhenPushedAndAreMadeAtTheirTurn)
{
    CScanTaskQueue queue;
    ASSERT_TRUE(queue.Push(Element(queue, 0)));  // 1
    const auto first = PushRun(queue, 3, 1);      // 2, 3, 4
    ASSERT_TRUE(queue.Push(Element(queue, 0)));  // 5
    const auto none = PushRun(queue, 0, 1);       // nothing, no id
    const auto last = PushRun(queue, 2, 5);       // 6, 7
    EXPECT_EQ(queue.GetSize(), 7u);

    std::vector<std::uint64_t> ids;
    std::vector<std::uint64_t> parents;
    while (!queue.IsEmpty()) {
        const std::uint64_t id = queue.Front().task->GetId();
        // Asked again before it is popped: the same element, not made twice.
        EXPECT_EQ(queue.Front().task->GetId(), id);
        ids.push_back(id);
        parents.push_back(queue.Front().task->GetParentId());
        if (id == 2) {
            EXPECT_EQ(first->made, (std::vector<std::size_t>{0}));
            EXPECT_TRUE(last->made.empty());
        }
        queue.PopFront();
        EXPECT_EQ(queue.GetSize(), 7u - ids.size());
    }
    EXPECT_EQ(ids, (std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(parents, (std::vector<std::uint64_t>{0, 1, 1, 1, 0, 5, 5}));
    EXPECT_EQ(first->made, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_TRUE(none->made.empty());
    EXPECT_EQ(last->made, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(queue.NextTaskId(), 8u);
}

// A failed attempt withdraws the runs its task queued, without making any of their children,
// and stops at what another task queued, a run or a single element; the task's own element,
// the front child of its parent's run, stays with the siblings behind it.
TEST(ScanQueue, RemovingQueuedChildrenWithdrawsWholeRunsAndStopsAtAnotherTasksRun)
{
    CScanTaskQueue queue;
    const auto parentRun = PushRun(queue, 3, 9);  // 1, 2, 3: children of task 9
    const SScanQueueElement current = queue.Front(); // task 1, made now
    const auto otherRun = PushRun(queue, 2, 2);   // 4, 5: queued by task 2
    const auto ownRun = PushRun(queue, 4, 1);     // 6..9
    ASSERT_TRUE(queue.Push(Child(queue, current))); // 10
    const auto ownSecondRun = PushRun(queue, 2, 1); // 11, 12
    EXPECT_EQ(queue.GetSize(), 12u);

    RemoveQueuedChildren(current, queue);
    EXPECT_EQ(queue.GetSize(), 5u);
    EXPECT_TRUE(ownRun->made.empty());
    EXPECT_TRUE(ownSecondRun->made.empty());
    EXPECT_EQ(DrainIds(queue), (std::vector<std::uint64_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(parentRun->made, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(otherRun->made, (std::vector<std::size_t>{0, 1}));

    // Taking from the back reaches into a run down to its front child, made or not.
    const auto run = PushRun(queue, 3, 0);
    EXPECT_EQ(queue.Front().task->GetId(), 13u);
    queue.PopBack();
    queue.PopBack();
    EXPECT_EQ(queue.GetSize(), 1u);
    EXPECT_EQ(queue.Front().task->GetId(), 13u);
    queue.PopBack();
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(run->made, (std::vector<std::size_t>{0}));
}
