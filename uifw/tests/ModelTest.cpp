// Models and observers: notification while the observer list changes.

#include "uifw/mvc/CModel.h"
#include "uifw/mvc/CSimpleObserver.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using RKMVC::CMessageI;
using RKMVC::CModel;
using RKMVC::CSubjectI;

namespace {

// Records how often and with which hint it was updated, then runs an optional callback. The
// callback runs inside the model's notification pass, which lets a test attach or detach observers
// at exactly that moment.
class Observer : public RKMVC::CObserverI {
public:
    void Update(CSubjectI*, int hint, CMessageI*) override
    {
        ++updates;
        lastHint = hint;
        if (onUpdate)
            onUpdate();
    }
    int updates = 0;
    int lastHint = 0;
    std::function<void()> onUpdate;
};

} // namespace

// If Notify simply advanced an index over a shrinking list, observer 1 removing itself would move
// observer 2 into the slot just visited, and observer 2 would be skipped. The first row expects it
// to be updated all the same.
TEST(Model, DetachingDuringNotifyMakesNoRemainingObserverMissIt)
{
    // Four observers; during the pass one detaches someone. Everyone still attached when its
    // turn comes is updated exactly once; one detached before its turn is not updated.
    struct Row {
        const char* what;
        int actor;   // whose Update detaches
        int target;  // whom it detaches
        std::vector<int> expected;
    };
    // The order of turns decides the result: when observer 1 detaches observer 2, that one's turn
    // has not come and it stays at 0, but when observer 2 detaches observer 0, that one has
    // already been updated and keeps its 1.
    const Row rows[] = {
        {"an observer detaches itself", 1, 1, {1, 1, 1, 1}},
        {"an observer detaches the next one", 1, 2, {1, 1, 0, 1}},
        {"an observer detaches an earlier one", 2, 0, {1, 1, 1, 1}},
        {"the last detaches the first", 3, 0, {1, 1, 1, 1}},
        {"the first detaches the last", 0, 3, {1, 1, 1, 0}},
    };
    for (const Row& row : rows) {
        CModel model;
        Observer obs[4];
        for (Observer& o : obs)
            model.Attach(&o);
        // Captures the row, the model and the observers by reference, which holds because Notify
        // runs the callback within the same loop iteration.
        obs[row.actor].onUpdate = [&] { model.Detach(&obs[row.target]); };
        model.Notify(7, nullptr);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(obs[i].updates, row.expected[i]) << row.what << ", observer " << i;
        EXPECT_EQ(model.GetObserverCount(), 3u) << row.what;
    }
}

TEST(Model, AnObserverAttachedDuringAPassIsUpdatedInThatPass)
{
    CModel model;
    Observer first;
    Observer late;
    // The condition lets the attach happen once, while first is still the only observer. Attaching
    // appends to the list being walked, and the running pass must still reach the newcomer with
    // the same hint, 3.
    first.onUpdate = [&] {
        if (late.updates == 0 && model.GetObserverCount() == 1)
            model.Attach(&late);
    };
    model.Attach(&first);
    model.Notify(3, nullptr);
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(late.updates, 1);
    EXPECT_EQ(late.lastHint, 3);
}

TEST(Model, AnObserverAttachedTwiceIsUpdatedTwiceAndOneDetachRemovesOne)
{
    CModel model;
    Observer twice;
    Observer never;
    model.Attach(&twice);
    model.Attach(&twice);
    model.Detach(&never);  // not attached: nothing changes
    model.Notify(0, nullptr);
    // The model keeps one entry per Attach call and does not merge duplicates. The first pass
    // gives 2 updates; after one Detach a single entry is left, so the second pass adds 1 and the
    // total is 3.
    EXPECT_EQ(twice.updates, 2);
    model.Detach(&twice);
    model.Notify(0, nullptr);
    EXPECT_EQ(twice.updates, 3);
    EXPECT_EQ(never.updates, 0);
}

TEST(SimpleObserver, LeavesEverySubjectItObservedSoNoneKeepsADanglingPointer)
{
    CModel first;
    CModel second;
    {
        // Declared in an inner block so that it is destroyed before both models, which is the
        // situation under test.
        struct Simple : RKMVC::CSimpleObserver {
            void Update(CSubjectI*, int, CMessageI*) override { ++updates; }
            int updates = 0;
        } observer;
        observer.SetSubject(&first);
        EXPECT_EQ(first.GetObserverCount(), 1u);
        // Moving to another subject must also detach from the old one; the two counts below check
        // both halves.
        observer.SetSubject(&second);
        EXPECT_EQ(first.GetObserverCount(), 0u);
        EXPECT_EQ(second.GetObserverCount(), 1u);
        second.Notify(0, nullptr);
        EXPECT_EQ(observer.updates, 1);
    }
    // The observer's destruction at the end of the block took it off the list, without an explicit
    // call from the test.
    EXPECT_EQ(second.GetObserverCount(), 0u);
    first.Notify(0, nullptr);  // would reach a destroyed observer if it were still attached
}
