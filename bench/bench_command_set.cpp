// The commands of a context menu for a large selection: how fast the set common to every
// selected item is found, against intersecting every item's full sorted list.

#include "bench/support/BenchSupport.h"
#include "uifw/commands/CAppCommandSetBuilderBaseImpl.h"
#include "uifw/commands/CAppCommandsInfoImpl.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <tuple>
#include <vector>

using namespace RKUIMFC;

namespace {

// Finds the commands common to a large selection in two ways over the same generated tables and
// the same Applies rule. SelectionBuilder answers its base class's questions about single items
// and commands, while the reference filters, sorts and intersects a whole list per item. The
// tables must outlive the info object built from their pointers.
const std::size_t kItems = qbbench::Scaled(1000000);
constexpr DWORD kGroupCount = 8;
constexpr DWORD kCommandCount = 40;

struct STables {
    std::vector<SAppCommandGroupInfo> groups;
    std::vector<SAppCommandInfo> commands;
    STables()
    {
        // Group ids rise from 1 to 8 while their order values fall from 8 to 1, so sorting by
        // order differs from table order.
        for (DWORD g = 0; g < kGroupCount; ++g)
            groups.push_back({g + 1, kGroupCount - g});
        // The info object gets bare pointers without lengths, so each table needs this end entry.
        groups.push_back({kAppCommandTableEnd, 0});
        for (DWORD c = 0; c < kCommandCount; ++c)
            commands.push_back({100 + c, 0, c % kGroupCount + 1, c});
        commands.push_back({kAppCommandTableEnd, 0, 0, 0});
    }
};

// Items of three kinds (file, folder, disc) offering overlapping command sets.
bool Applies(std::size_t item, DWORD commandId)
{
    // Ids run from 100 to 139. Even, not divisible by 3 and below 130 leaves ten ids common to all
    // three kinds: 100, 104, 106, 110, 112, 116, 118, 122, 124 and 128.
    switch (item % 3) {
    case 0:
        return commandId % 2 == 0;
    case 1:
        return commandId % 3 != 0;
    default:
        return commandId < 130;
    }
}

class SelectionBuilder : public CAppCommandSetBuilderBaseImpl {
public:
    std::size_t GetItemCount() override { return kItems; }
    bool IsCommandApplicable(std::size_t item, const SAppCommandGroupInfo&, const SAppCommandInfo& command) override
    {
        return Applies(item, command.commandId);
    }
};

void BM_BuildCommandSet(benchmark::State& state)
{
    STables tables;
    CAppCommandsInfoImpl info(tables.groups.data(), tables.commands.data());
    SelectionBuilder builder;
    for (auto _ : state) {
        CAppCommandSet set;
        benchmark::DoNotOptimize(builder.BuildCommandSet(info, set));
        benchmark::DoNotOptimize(set.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kItems));
}
BENCHMARK(BM_BuildCommandSet)->Unit(benchmark::kMillisecond);

// The reference: each item's whole list, sorted, intersected with the running set.
void BM_IntersectFullLists(benchmark::State& state)
{
    STables tables;
    CAppCommandsInfoImpl info(tables.groups.data(), tables.commands.data());
    // Sorts by group order first, so command 107 (group 8, order 1) comes before 100 (group 1,
    // order 8). The command id comes last and leaves no ties between different commands.
    auto less = [&](const SAppCommandInfo& a, const SAppCommandInfo& b) {
        SAppCommandGroupInfo ga;
        SAppCommandGroupInfo gb;
        info.FindGroup(a.groupId, ga);
        info.FindGroup(b.groupId, gb);
        return std::tie(ga.order, a.groupId, a.order, a.commandId) < std::tie(gb.order, b.groupId, b.order, b.commandId);
    };
    for (auto _ : state) {
        std::vector<SAppCommandInfo> running;
        for (std::size_t item = 0; item < kItems; ++item) {
            std::vector<SAppCommandInfo> list;
            for (std::size_t i = 0; i < info.GetCommandCount(); ++i) {
                SAppCommandInfo c;
                info.GetCommand(i, c);
                SAppCommandGroupInfo g;
                info.FindGroup(c.groupId, g);
                if (Applies(item, c.commandId))
                    list.push_back(c);
            }
            std::stable_sort(list.begin(), list.end(), less);
            // The first list seeds the running set; intersecting with an empty set would leave it
            // empty for good.
            if (item == 0) {
                running = std::move(list);
            } else {
                std::vector<SAppCommandInfo> next;
                // Both inputs must be sorted by this same comparison. The result keeps that order,
                // so it can be the next input, and it goes to a separate vector because the output
                // may not overlap the inputs.
                std::set_intersection(running.begin(), running.end(), list.begin(), list.end(), std::back_inserter(next), less);
                running = std::move(next);
            }
            if (running.empty())
                break;
        }
        benchmark::DoNotOptimize(running.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kItems));
}
BENCHMARK(BM_IntersectFullLists)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
