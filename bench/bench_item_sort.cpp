// Sorting the rows of a large folder listing: by a text attribute into a new collection
// (the navigation list) and by a display-field comparer into an index order (the list
// views), with folders and files mixed as a scanned disc has them.

#include "bench/support/BenchItems.h"
#include "bench/support/BenchItemsModule.h"
#include "bench/support/BenchSupport.h"
#include "model/sorting/ISSort.h"
#include "model/item/CVQISImplEx.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

const std::size_t kItems = qbbench::Scaled(200000);

using qbbench::CBenchDriver;

const std::vector<std::pair<std::wstring, std::uint32_t>> kNameAttr = {{L"Name", ISATTR_STRING}};

// One data set for both sorts: col and rows hold the same items in the same order, and an item's
// id is its position in names plus one, so the three must be filled together.
struct SListing {
    std::shared_ptr<qbbench::CItemsModule> module = std::make_shared<qbbench::CItemsModule>();
    std::shared_ptr<CBenchDriver> folder = std::make_shared<CBenchDriver>(L"DrvFSDir", true, kNameAttr);
    std::shared_ptr<CBenchDriver> file = std::make_shared<CBenchDriver>(L"DrvFSFile", false, kNameAttr);
    CVQISCol col;
    std::vector<CVQISPtr> rows;
    std::vector<std::wstring> names; // by item id - 1

    SListing()
    {
        // The fixed seed gives the same names in the same order on every run, so timings of
        // different runs compare like with like.
        std::mt19937 random(7);
        for (std::size_t i = 0; i < kItems; ++i) {
            auto item = std::make_shared<CVQISImplEx>();
            item->SetID(i + 1);
            item->SetModule(module);
            // Items 0, 10, 20 and so on become folders, which spreads one folder among every nine
            // files.
            AttachISPD(*item, i % 10 == 0 ? folder : file);
            std::wstring name = L"name " + std::to_wstring(random() % 1000000);
            auto attr = std::make_shared<CVQISAttrString>(L"Name");
            attr->SetValue(name);
            item->PutAttribute(attr);
            // The move leaves name unspecified, so it has to come after SetValue has read it.
            names.push_back(std::move(name));
            col.Add(item);
            rows.push_back(item);
        }
    }
};

SListing& Listing()
{
    // Built on the first call, which both benchmarks make before their timed loop, so the set-up
    // is not measured.
    static SListing listing;
    return listing;
}

struct SNameCompare : CVQISFieldCompareI {
    // Held by reference, so the vector must outlive the comparer.
    const std::vector<std::wstring>& names;
    explicit SNameCompare(const std::vector<std::wstring>& n) : names(n) {}
    int Compare(const CVQISPtr& a, const CVQISPtr& b) override
    {
        // Ids start at 1: id 1 reads names[0], while an id of 0 would wrap round and index far
        // outside the vector.
        return names[a->GetID() - 1].compare(names[b->GetID() - 1]);
    }
};

void BM_SortByText(benchmark::State& state)
{
    SListing& listing = Listing();
    for (auto _ : state) {
        // Declared inside the loop so that each iteration starts from an empty pointer.
        CVQISColExPtr sorted;
        SortISColByText(sorted, listing.col, L"Name", false, true);
        benchmark::DoNotOptimize(sorted);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kItems));
}
BENCHMARK(BM_SortByText)->Unit(benchmark::kMillisecond);

void BM_SortOrderByField(benchmark::State& state)
{
    SListing& listing = Listing();
    SNameCompare comparer(listing.names);
    std::vector<int> order;
    for (auto _ : state) {
        GetISSortOrderByField(listing.rows, comparer, false, order);
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kItems));
}
BENCHMARK(BM_SortOrderByField)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
