/*
 * Checks how a fired event reaches its handlers, within one thread and across several. A handler
 * joins the list of its event type when constructed, or later through JoinEvent, and leaves it
 * when destroyed or through LeaveEvent. Fire calls the listed handlers from oldest to newest, and
 * stops and answers false once one declines. Leaving waits for a call that another thread is still
 * running, so a class whose OnEvent uses its own members has to call LeaveEvent first in its
 * destructor.
 */
#include "model/events/CVQEvent.h"
#include "model/events/ItemModelEvents.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Each test fires its own event type: the lists are process-wide.
template <int N>
struct TestEvt {
    int value = 0;
};

// Logs its id on each call and gives the preset answer. The base joins the list before log, id and
// answer are set, so this handler suits tests where the same thread creates handlers and fires.
template <typename T>
struct RecordingHandler : CVQEvent<T>::CVQEvtHandler {
    RecordingHandler(std::vector<int>& log, int id, bool answer = true) : log(log), id(id), answer(answer) {}
    bool OnEvent(const T&, CVQCmdCallbackI*) override
    {
        log.push_back(id);
        return answer;
    }
    std::vector<int>& log;
    int id;
    bool answer;
};

TEST(Event, NoHandlersFiresTrue)
{
    EXPECT_TRUE(CVQEvent<TestEvt<1>>::Fire(TestEvt<1>{}));
}

TEST(Event, HandlersRunOldestFirstAndStopAtFirstDecline)
{
    using E = TestEvt<2>;
    std::vector<int> log;
    RecordingHandler<E> first(log, 1);
    RecordingHandler<E> second(log, 2, false);
    RecordingHandler<E> third(log, 3);
    // The second handler declines, so the third is not called and the whole firing answers false.
    EXPECT_FALSE(CVQEvent<E>::Fire(E{}));
    EXPECT_EQ(log, (std::vector<int>{1, 2}));

    log.clear();
    second.answer = true;
    EXPECT_TRUE(CVQEvent<E>::Fire(E{}));
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
}

TEST(Event, DestroyedHandlerLeavesOthersInOrder)
{
    using E = TestEvt<3>;
    std::vector<int> log;
    auto first = std::make_unique<RecordingHandler<E>>(log, 1);
    RecordingHandler<E> second(log, 2);
    RecordingHandler<E> third(log, 3);
    first.reset();
    // A handler made after a removal goes to the end and does not take the freed first place.
    RecordingHandler<E> fourth(log, 4);
    CVQEvent<E>::Fire(E{});
    EXPECT_EQ(log, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(CVQEvent<E>::Handlers().Count(), 3u);
}

TEST(Event, NullCallbackIsReplacedByStubAnsweringZero)
{
    using E = TestEvt<4>;
    struct H : CVQEvent<E>::CVQEvtHandler {
        CVQCmdCallbackI* seen = nullptr;
        // Starts at -1, so that the stub's answer of 0 cannot be mistaken for a Notify that did
        // not happen.
        LONG answer = -1;
        bool OnEvent(const E&, CVQCmdCallbackI* cb) override
        {
            seen = cb;
            SCmdCallbackInfo info;
            info.code = 133;
            answer = cb->Notify(info);
            return true;
        }
    } h;
    CVQEvent<E>::Fire(E{});
    ASSERT_NE(h.seen, nullptr);
    EXPECT_EQ(h.answer, 0);

    struct Answering : CVQCmdCallbackI {
        void OnBreak() override {}
        LONG Notify(const SCmdCallbackInfo& n) override { return static_cast<LONG>(n.code) + 1; }
    } mine;
    // A callback that is given reaches the handler as the same object and answers 133 + 1 = 134.
    CVQEvent<E>::Fire(E{}, &mine);
    EXPECT_EQ(h.seen, &mine);
    EXPECT_EQ(h.answer, 134);
}

TEST(Event, HandlerOfTwoTypesGetsBothAndLeavesBoth)
{
    using A = TestEvt<5>;
    using B = TestEvt<6>;
    struct Both : CVQEvent<A>::CVQEvtHandler, CVQEvent<B>::CVQEvtHandler {
        std::vector<int> got;
        bool OnEvent(const A& e, CVQCmdCallbackI*) override
        {
            got.push_back(e.value);
            return true;
        }
        bool OnEvent(const B& e, CVQCmdCallbackI*) override
        {
            // The sign tells the two events apart in one log: A{7} gives 7 and B{8} gives -8.
            got.push_back(-e.value);
            return true;
        }
    };
    {
        Both both;
        CVQEvent<A>::Fire(A{7});
        CVQEvent<B>::Fire(B{8});
        EXPECT_EQ(both.got, (std::vector<int>{7, -8}));
    }
    EXPECT_EQ(CVQEvent<A>::Handlers().Count(), 0u);
    EXPECT_EQ(CVQEvent<B>::Handlers().Count(), 0u);
    EXPECT_TRUE(CVQEvent<A>::Fire(A{}));
}

TEST(Event, HandlerMayDestroyItselfAndTheNextDuringFiring)
{
    using E = TestEvt<7>;
    std::vector<int> log;
    struct Killer : CVQEvent<E>::CVQEvtHandler {
        std::unique_ptr<RecordingHandler<E>>* victim = nullptr;
        std::unique_ptr<Killer>* self = nullptr;
        std::vector<int>* log = nullptr;
        bool OnEvent(const E&, CVQCmdCallbackI*) override
        {
            log->push_back(0);
            // The next handler in line goes away while Fire is working through the list, so Fire
            // must not call it afterwards. The log has no 1 for that reason.
            victim->reset();
            // Leaving from inside its own call must not wait for that call to end, or the thread
            // would wait for itself.
            self->reset(); // nothing of this object is touched after this line
            return true;
        }
    };
    auto killer = std::make_unique<Killer>();
    auto victim = std::make_unique<RecordingHandler<E>>(log, 1);
    RecordingHandler<E> survivor(log, 2);
    killer->victim = &victim;
    killer->self = &killer;
    killer->log = &log;
    EXPECT_TRUE(CVQEvent<E>::Fire(E{}));
    EXPECT_EQ(log, (std::vector<int>{0, 2}));
    EXPECT_FALSE(killer);
    EXPECT_EQ(CVQEvent<E>::Handlers().Count(), 1u);
}

TEST(Event, ThrowingHandlerStopsFiringAndCanStillLeave)
{
    using E = TestEvt<8>;
    std::vector<int> log;
    struct Thrower : CVQEvent<E>::CVQEvtHandler {
        bool OnEvent(const E&, CVQCmdCallbackI*) override { throw std::runtime_error("boom"); }
    };
    auto thrower = std::make_unique<Thrower>();
    RecordingHandler<E> after(log, 1);
    // The exception comes out of Fire, and the handler after the thrower is not called.
    EXPECT_THROW(CVQEvent<E>::Fire(E{}), std::runtime_error);
    EXPECT_TRUE(log.empty());
    thrower.reset(); // would wait forever if the failed call still counted as running
    CVQEvent<E>::Fire(E{});
    EXPECT_EQ(log, (std::vector<int>{1}));
}

TEST(Event, HandlerJoiningLaterIsListedFromJoinOnceOnly)
{
    using E = TestEvt<12>;
    std::vector<int> log;
    struct Late : CVQEvent<E>::CVQEvtHandler {
        explicit Late(std::vector<int>& log) : CVQEvent<E>::CVQEvtHandler(JoinLater), log(log)
        {
            // The handler is not listed yet, so this firing does not reach it. The second
            // JoinEvent below must add nothing, or one later firing would log 1 twice.
            CVQEvent<E>::Fire(E{});
            JoinEvent();
            JoinEvent();
        }
        bool OnEvent(const E&, CVQCmdCallbackI*) override
        {
            log.push_back(1);
            return true;
        }
        std::vector<int>& log;
    };
    {
        Late late(log);
        EXPECT_TRUE(log.empty());
        CVQEvent<E>::Fire(E{});
        EXPECT_EQ(log, (std::vector<int>{1}));
    }
    EXPECT_EQ(CVQEvent<E>::Handlers().Count(), 0u);
}

TEST(Event, DestructorWaitsForCallRunningOnAnotherThread)
{
    using E = TestEvt<9>;
    struct Blocking : CVQEvent<E>::CVQEvtHandler {
        std::atomic<bool> entered{false};
        std::atomic<bool> release{false};
        std::atomic<bool>* destroyed = nullptr;
        ~Blocking() override
        {
            // Has to happen here and not in the base destructor: by then this class's members
            // would be gone while OnEvent may still be reading release.
            LeaveEvent();
            destroyed->store(true);
        }
        bool OnEvent(const E&, CVQCmdCallbackI*) override
        {
            entered = true;
            while (!release)
                std::this_thread::yield();
            return true;
        }
    };
    std::atomic<bool> destroyed{false};
    auto* h = new Blocking;
    h->destroyed = &destroyed;
    std::jthread firer([] { CVQEvent<E>::Fire(E{}); });
    // Waits until OnEvent is running, because the delete has to meet a call in progress.
    while (!h->entered)
        std::this_thread::yield();
    std::atomic<bool> deleteReturned{false};
    std::jthread destroyer([&] {
        delete h;
        deleteReturned = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // EXPECT and not ASSERT: an early return would leave release unset, and the jthread
    // destructors would wait forever for OnEvent to end.
    EXPECT_FALSE(deleteReturned.load());
    EXPECT_FALSE(destroyed.load()) << "destroyed while another thread ran it";
    // The handler still exists here because its destructor is waiting. From this store on it may
    // be gone, so h is not used again.
    h->release = true;
    destroyer.join();
    firer.join();
    EXPECT_TRUE(destroyed.load());
}

TEST(Event, FiringWhileAnotherThreadCreatesAndDestroysHandlers)
{
    using E = TestEvt<10>;
    // Static, because a local class cannot use the automatic variables of the function around it.
    static std::atomic<int> violations{0};
    struct Worker : CVQEvent<E>::CVQEvtHandler {
        // JoinLater holds back the listing until the members exist. Right after JoinEvent, both
        // firing threads may already be calling OnEvent.
        Worker() : CVQEvent<E>::CVQEvtHandler(JoinLater)
        {
            seen.reserve(8);
            JoinEvent();
        }
        std::atomic<int> inside{0};
        std::mutex seenMutex; // two threads fire at once
        std::vector<int> seen; // written by the firing threads, freed by the destroying one
        ~Worker() override
        {
            LeaveEvent();
            // Once LeaveEvent has returned, no thread may be inside OnEvent, so a count other than
            // 0 is a violation.
            if (inside.load() != 0)
                ++violations;
        }
        bool OnEvent(const E& e, CVQCmdCallbackI*) override
        {
            ++inside;
            {
                std::lock_guard lock(seenMutex);
                seen.push_back(e.value);
            }
            // Lets other threads run between the two writes, which makes a destructor that fails
            // to wait more likely to be noticed.
            std::this_thread::yield();
            {
                std::lock_guard lock(seenMutex);
                seen.push_back(e.value);
            }
            --inside;
            return true;
        }
    };
    std::atomic<long> fired{0};
    std::vector<std::jthread> firers;
    for (int t = 0; t < 2; ++t) {
        firers.emplace_back([&](std::stop_token stop) {
            int i = 0;
            while (!stop.stop_requested()) {
                CVQEvent<E>::Fire(E{++i});
                ++fired;
            }
        });
    }
    std::jthread churn([&] {
        std::vector<std::unique_ptr<Worker>> live;
        for (int round = 0; round < 3000; ++round) {
            live.push_back(std::make_unique<Worker>());
            // Keeps at most four handlers from one round to the next and removes from changing
            // places: round 4 drops the fifth entry, round 5 the first.
            if (live.size() > 4)
                live.erase(live.begin() + (round % live.size()));
        }
        live.clear();
    });
    // The firing threads are stopped only after this join, so that handlers come and go while
    // events are being fired.
    churn.join();
    for (auto& t : firers)
        t.request_stop();
    for (auto& t : firers)
        t.join();
    EXPECT_GT(fired.load(), 0);
    EXPECT_EQ(violations.load(), 0);
    EXPECT_EQ(CVQEvent<E>::Handlers().Count(), 0u);
}

// A handler destroyed after its list was destroyed at exit finds an empty list.
TEST(EventDeathTest, HandlerDestroyedAfterItsListAtExit)
{
    using E = TestEvt<11>;
    struct Late : CVQEvent<E>::CVQEvtHandler {
        // The exit codes tell the outcomes apart: 3 when the list is empty as expected, 4 when the
        // handler was still called, 5 when Fire declined or a handler was still counted.
        bool OnEvent(const E&, CVQCmdCallbackI*) override { std::_Exit(4); }
    };
    // Static, because the function given to atexit cannot capture local variables. Such functions
    // and the destructors of static objects run in reverse order of their registration.
    static Late* late = nullptr;
    EXPECT_EXIT(
        {
            // Registered before the list exists, so it runs after the list is destroyed.
            std::atexit([] {
                delete late;
                if (!CVQEvent<E>::Fire(E{}) || CVQEvent<E>::Handlers().Count() != 0)
                    std::_Exit(5);
                std::_Exit(3);
            });
            late = new Late;
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "");
}

TEST(ItemEvents, ChangedEventCarriesIdsAndKinds)
{
    // Changes come back as pairs of id and kind in the order they were added, and an event that
    // was given no module reports none.
    CISChangedEvt evt;
    evt.Add(10, 2);
    evt.Add(11, 64);
    EXPECT_EQ(evt.GetChanges(), (std::vector<CISChangedEvt::SChange>{{10, 2}, {11, 64}}));
    EXPECT_FALSE(evt.GetModule());
}

} // namespace
