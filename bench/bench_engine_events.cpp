// The engine-event queue under a scan's load: 1,000,000 item-changed events fired on a worker
// while delivery is suspended, then one resume on the GUI thread delivering every message to
// five models. Against it, the same messages built from the same events, pushed by the worker
// into a mutex-guarded std::deque and delivered to the same five models by a plain loop. The
// queue should need at most twice the plain deque's time (counter "x_plain", set when the
// plain run came first, as registered).
// Counter "bytes_per_msg": the heap's growth while every message waits in the queue, per
// message (glibc's allocator statistics: meaningless under the sanitizers).
// QB_BENCH_EVENTS sets another number of events (e.g. 100000).

#include "app/messages/CVQMVCMsgISBaseImpl.h"
#include "app/models/CVQAppModelBaseImpl.h"
#include "app/models/VQAppModels.h"
#include "app/queue/CVQEngEventsProc.h"
#include "bench/support/BenchSupport.h"
#include "model/events/ItemModelEvents.h"
#include "testsupport/uifw/CGuiExecutorManualImpl.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <malloc.h>

using namespace VQAppCore;

namespace {

std::size_t EventCount()
{
    const char* text = std::getenv("QB_BENCH_EVENTS");
    const unsigned long long count = text ? std::strtoull(text, nullptr, 10) : 0;
    return qbbench::Scaled(count > 0 ? static_cast<std::size_t>(count) : 1000000);
}

// A model as light as the base allows: it counts what it is told.
class CCountingModel : public CVQAppModelBaseImpl {
public:
    void Notify(int hint, RKMVC::CMessageI* message) override
    {
        ++count;
        CVQAppModelBaseImpl::Notify(hint, message);
    }
    GUID GetTypeGUID() const override { return qbwin::MakeGuid(0xBE7C0001, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}); }

    std::size_t count = 0;

protected:
    std::shared_ptr<void> GetTypedSelf() override { return SelfAs<CCountingModel>(); }
};

// Five models as the application's model list, for the benchmark's lifetime.
class CFiveModels {
public:
    CFiveModels()
    {
        std::vector<CVQAppModelPtr> list;
        for (int i = 0; i < 5; ++i) {
            m_models.push_back(std::make_shared<CCountingModel>());
            list.push_back(m_models.back());
        }
        SetAppModels(std::move(list));
    }
    ~CFiveModels() { ClearAppModels(); }
    CFiveModels(const CFiveModels&) = delete;
    CFiveModels& operator=(const CFiveModels&) = delete;

    void Reset()
    {
        for (const auto& model : m_models)
            model->count = 0;
    }
    bool EachGot(std::size_t n) const
    {
        for (const auto& model : m_models) {
            if (model->count != n)
                return false;
        }
        return true;
    }
    const std::vector<std::shared_ptr<CCountingModel>>& Models() const { return m_models; }

private:
    std::vector<std::shared_ptr<CCountingModel>> m_models;
};

std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

std::size_t HeapGrowthSince(std::size_t before)
{
    const std::size_t now = HeapInUse();
    return now > before ? now - before : 0;
}

CISChangedEvt MakeEvent(std::size_t i)
{
    CISChangedEvt event;
    event.Add(i + 1, 4);
    return event;
}

struct SRound {
    double seconds = 0;
    std::size_t heapGrowth = 0; // with every message queued
    bool delivered = false;     // every model had every message
};

double g_plainSeconds = 0; // per round, of the plain run

// One untimed round first, so that both sides start on a heap that already held a full
// queue, then the timed rounds. A round's time leaves out the reading of the heap's size.
// Answers the mean time of a timed round.
template <typename Round>
double RunRounds(benchmark::State& state, std::size_t n, Round round)
{
    round();
    SRound last;
    double total = 0;
    for (auto _ : state) {
        last = round();
        state.SetIterationTime(last.seconds);
        total += last.seconds;
        if (!last.delivered) {
            state.SkipWithError("a model missed messages");
            break;
        }
    }
    const double mean = state.iterations() > 0 ? total / static_cast<double>(state.iterations()) : 0;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
    state.counters["bytes_per_msg"] = static_cast<double>(last.heapGrowth) / static_cast<double>(n);
    return mean;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PlainDeque(benchmark::State& state)
{
    const std::size_t n = EventCount();
    CFiveModels models;
    std::mutex lock;
    std::deque<CMessagePtr> queue;
    g_plainSeconds = RunRounds(state, n, [&] {
        SRound round;
        models.Reset();
        const std::size_t heapBefore = HeapInUse();
        const auto start = std::chrono::steady_clock::now();
        std::thread([&] {
            for (std::size_t i = 0; i < n; ++i) {
                CMessagePtr message = std::make_shared<CVQMVCMsgISChangedImpl>(MakeEvent(i));
                std::lock_guard guard(lock);
                queue.push_back(std::move(message));
            }
        }).join();
        round.seconds = SecondsSince(start);
        round.heapGrowth = HeapGrowthSince(heapBefore);
        const auto drainStart = std::chrono::steady_clock::now();
        for (;;) {
            CMessagePtr message;
            {
                std::lock_guard guard(lock);
                if (queue.empty())
                    break;
                message = std::move(queue.front());
                queue.pop_front();
            }
            for (const auto& model : models.Models())
                model->Notify(0, message.get());
        }
        round.seconds += SecondsSince(drainStart);
        round.delivered = models.EachGot(n);
        return round;
    });
}

void BM_EngineEventQueue(benchmark::State& state)
{
    const std::size_t n = EventCount();
    CFiveModels models;
    const auto executor = std::make_shared<CGuiExecutorManualImpl>();
    CVQEngEventsProc proc(executor);
    const double seconds = RunRounds(state, n, [&] {
        SRound round;
        models.Reset();
        const std::size_t heapBefore = HeapInUse();
        const auto start = std::chrono::steady_clock::now();
        proc.SuspendEngineEvents();
        std::thread([n] {
            for (std::size_t i = 0; i < n; ++i)
                CVQEvent<CISChangedEvt>::Fire(MakeEvent(i));
        }).join();
        round.seconds = SecondsSince(start);
        round.heapGrowth = HeapGrowthSince(heapBefore);
        const auto drainStart = std::chrono::steady_clock::now();
        proc.ResumeEngineEvents();
        executor->RunPending();
        round.seconds += SecondsSince(drainStart);
        round.delivered = models.EachGot(n) && proc.GetQueuedCount() == 0;
        return round;
    });
    if (g_plainSeconds > 0)
        state.counters["x_plain"] = seconds / g_plainSeconds;
}

} // namespace

BENCHMARK(BM_PlainDeque)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_EngineEventQueue)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
