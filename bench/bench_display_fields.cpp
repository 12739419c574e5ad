// The columns of a large list of music files: the texts of a column for every row, and
// the order of the rows by the comparers of the display fields (number, value and text).

#include "bench/support/BenchItems.h"
#include "bench/support/BenchItemsModule.h"
#include "bench/support/BenchSupport.h"
#include "model/sorting/ISSort.h"
#include "model/displayfields/CVQISFieldCompareGenAttrImpl.h"
#include "model/displayfields/CVQISFieldCompareNumAttrImpl.h"
#include "model/displayfields/CVQISFieldCompareStrNoCaseImpl.h"
#include "model/displayfields/FieldTextGenCreators.h"
#include "model/item/CVQISImplEx.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Whichever benchmark runs first builds one list of synthetic items through MusicList(), and the
// others reuse it. The four sorting benchmarks differ just in the comparer they pass to SortBy,
// while the last runs a text generator over the rows directly. The row count also feeds the
// items-processed figures, so rates stay comparable when the scale changes.
const std::size_t kItems = qbbench::Scaled(200000);

struct SMusicList {
    std::shared_ptr<qbbench::CItemsModule> module = std::make_shared<qbbench::CItemsModule>();
    std::shared_ptr<qbbench::CBenchDriver> driver = std::make_shared<qbbench::CBenchDriver>(
        L"DrvMp3", false,
        std::vector<std::pair<std::wstring, std::uint32_t>>{
            {L"MpLen", ISATTR_DWORD}, {L"MpBtr", ISATTR_LONG}, {L"FileSize", ISATTR_UINT64}, {L"MpArt", ISATTR_STRING}});
    std::vector<CVQISPtr> rows;

    SMusicList()
    {
        // The fixed seed gives the same rows on every run. All four attributes draw from this one
        // generator in turn, so adding or reordering a draw changes the values that follow.
        std::mt19937 random(11);
        for (std::size_t i = 0; i < kItems; ++i) {
            auto item = std::make_shared<CVQISImplEx>();
            // IDs start at 1, so row 0 has ID 1.
            item->SetID(i + 1);
            item->SetModule(module);
            AttachISPD(*item, driver);
            auto length = std::make_shared<CVQISAttrDword>(L"MpLen");
            // Lengths run from 0 to 3999; with 200,000 rows about 50 share each value, so the sort
            // meets many ties.
            length->SetValue(random() % 4000);
            auto rate = std::make_shared<CVQISAttrLong>(L"MpBtr");
            rate->SetValue(static_cast<LONG>(random() % 320));
            auto size = std::make_shared<CVQISAttrUInt64>(L"FileSize");
            // The generator yields 32-bit numbers, so sizes stay below 4 GiB although the
            // attribute holds 64 bits.
            size->SetValue(random());
            auto artist = std::make_shared<CVQISAttrString>(L"MpArt");
            // The number is not padded, so as plain text "Artist 10" comes before "Artist 9".
            artist->SetValue(L"Artist " + std::to_wstring(random() % 5000));
            // The explicit conversions give the braced list one element type, which the loop needs
            // to deduce it.
            for (const CVQISAttributePtr& attr : {CVQISAttributePtr(length), CVQISAttributePtr(rate),
                                                  CVQISAttributePtr(size), CVQISAttributePtr(artist)})
                item->PutAttribute(attr);
            rows.push_back(item);
        }
    }
};

SMusicList& MusicList()
{
    static SMusicList list;
    return list;
}

void SortBy(benchmark::State& state, CVQISFieldCompareI& comparer)
{
    // Fetched before the timed loop, so building the rows is not measured.
    SMusicList& list = MusicList();
    // Kept outside the loop so its storage can carry over between iterations.
    std::vector<int> order;
    for (auto _ : state) {
        GetISSortOrderByField(list.rows, comparer, true, order);
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kItems));
}

void BM_SortByMediaLength(benchmark::State& state)
{
    // The rows carry MpLen but are given no VidLen.
    CVQISFieldCompareNumAttrImpl comparer({L"MpLen", L"VidLen"});
    SortBy(state, comparer);
}
BENCHMARK(BM_SortByMediaLength)->Unit(benchmark::kMillisecond);

void BM_SortByBitRate(benchmark::State& state)
{
    CVQISFieldCompareNumAttrImpl comparer({L"MpBtr"});
    SortBy(state, comparer);
}
BENCHMARK(BM_SortByBitRate)->Unit(benchmark::kMillisecond);

void BM_SortByFileSize(benchmark::State& state)
{
    // This comparer is built on a text generator, not on a list of attribute names.
    CVQISFieldCompareGenAttrImpl comparer(CreateFieldTextGenFmt(L"FileSize"));
    SortBy(state, comparer);
}
BENCHMARK(BM_SortByFileSize)->Unit(benchmark::kMillisecond);

void BM_SortByArtist(benchmark::State& state)
{
    CVQISFieldCompareStrNoCaseImpl comparer(CreateFieldTextGenFmt(L"MpArt"));
    SortBy(state, comparer);
}
BENCHMARK(BM_SortByArtist)->Unit(benchmark::kMillisecond);

void BM_MediaLengthTexts(benchmark::State& state)
{
    SMusicList& list = MusicList();
    const CVQISFieldTextGenPtr generator = CreateFieldTextGenMediaLen();
    for (auto _ : state) {
        // Summing the lengths gives each text a use, so the work cannot be optimized away.
        std::size_t chars = 0;
        for (const CVQISPtr& row : list.rows)
            chars += generator->GetText(row).size();
        benchmark::DoNotOptimize(chars);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kItems));
}
BENCHMARK(BM_MediaLengthTexts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
