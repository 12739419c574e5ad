// The settings store: the program changes many values at once (window layouts, column
// sets, lists of recent files). Changes are collected and saved together, so a burst of
// writes costs one atomic save (one fsync of the file and one of its folder), not one each.
#include "core/settings/CVQSettingsFileRegImpl.h"
#include "core/settings/CVQSettingsStore.h"
#include "testsupport/ScopedTempDir.h"

#include "bench/support/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const std::size_t kValues = qbbench::Scaled(300);

std::vector<std::wstring> ValueNames()
{
    std::vector<std::wstring> names;
    for (std::size_t i = 0; i < kValues; ++i)
        names.push_back(L"Value" + std::to_wstring(i));
    return names;
}

struct SStore {
    ScopedTempDir dir;
    std::shared_ptr<CVQSettingsStore> store =
        std::make_shared<CVQSettingsStore>(dir.Path() / "settings.conf", false);
    CVQSettingsFileRegImpl settings{store, L"software\\Quillbrook\\Bench", true};
};

} // namespace

// Every value written, then one Flush: one save.
static void BM_SettingsWriteAllThenFlush(benchmark::State& state)
{
    const auto names = ValueNames();
    SStore s;
    DWORD round = 0;
    for (auto _ : state) {
        ++round; // new values each round, so that every write is a change
        for (std::size_t i = 0; i < names.size(); ++i)
            s.settings.SetDWORD(names[i], round);
        if (!s.settings.Flush())
            state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
}
BENCHMARK(BM_SettingsWriteAllThenFlush)->Unit(benchmark::kMillisecond);

// What each write saved on its own would cost: a Flush after every write.
static void BM_SettingsWriteEachFlushed(benchmark::State& state)
{
    const auto names = ValueNames();
    SStore s;
    DWORD round = 0;
    for (auto _ : state) {
        ++round;
        for (std::size_t i = 0; i < names.size(); ++i) {
            s.settings.SetDWORD(names[i], round);
            if (!s.settings.Flush())
                state.SkipWithError("save failed");
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
}
BENCHMARK(BM_SettingsWriteEachFlushed)->Unit(benchmark::kMillisecond);

// Every value read back.
static void BM_SettingsReadAll(benchmark::State& state)
{
    const auto names = ValueNames();
    SStore s;
    for (std::size_t i = 0; i < names.size(); ++i)
        s.settings.SetDWORD(names[i], static_cast<DWORD>(i));
    s.settings.Flush();
    for (auto _ : state) {
        DWORD sum = 0;
        for (const std::wstring& name : names) {
            DWORD d = 0;
            s.settings.GetDWORD(name, d);
            sum += d;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
}
BENCHMARK(BM_SettingsReadAll)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
