// Attribute blocks of typical file items (name, size, three dates, two flags): how many
// items per second become "BIN_AttrData" values and how many are read back.

#include "bench/support/BenchProvider.h"
#include "bench/support/BenchSupport.h"
#include "model/groups/AttrGroupHelpers.h"
#include "model/groups/CAttrGroupFactory.h"
#include "model/groups/CRKGenPool.h"
#include "model/groups/CVQAttrGroupBlockImpl.h"
#include "model/attrinfo/CVQAttrInfoProvidersMap.h"
#include "model/attributes/ISAttributes.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using qbbench::CBenchProvider;

// Each iteration of every benchmark below walks this many items, so one iteration is a full pass
// and the item counters multiply by it.
const std::size_t kItems = qbbench::Scaled(1000000);

// Members are initialised in declaration order, so registered must stay first: the model is
// registered before either provider is constructed.
struct SSetup {
    bool registered = qbbench::RegisterAttrGroupModel();
    // BuildItem fills only two of these eight attributes, SDARPart and SDAScanDate; the others are
    // declared but left unset.
    CBenchProvider scanData{L"ScanData", 0x41534441,
                            {{L"SDAAls", ISATTR_STRING}, {L"SDADesc", ISATTR_STRING}, {L"SDACtg", ISATTR_BLOB},
                             {L"SDAIcon", ISATTR_WORD}, {L"SDARPart", ISATTR_STRING}, {L"SDAInfOr", ISATTR_BLOB},
                             {L"SDAScanDate", ISATTR_DATE}, {L"SDACRC", ISATTR_DWORD}}};
    CBenchProvider file{L"FSFile", 0x4E454746,
                        {{L"FileSize", ISATTR_UINT64}, {L"CrtDate", ISATTR_DATE}, {L"ModDate", ISATTR_DATE},
                         {L"RdOnly", ISATTR_BOOLEAN}, {L"AHidden", ISATTR_BOOLEAN}}};
};

SSetup& Setup()
{
    // Built on the first call and kept until the process ends. The benchmarks call Setup() ahead
    // of their loops so that this cost is not timed.
    static SSetup setup;
    return setup;
}

// T is named by the caller and V is deduced from the argument; the result is returned through the
// base pointer that StoreAttribute takes.
template <typename T, typename V>
CVQISAttributePtr Make(const wchar_t* name, V value)
{
    auto a = std::make_shared<T>(name);
    a->SetValue(value);
    return a;
}

// What a scan does for one file: make both groups, store the values, write the value.
void BuildItem(std::size_t i, std::vector<CVQAttrGroupPtr>& groups, std::vector<BYTE>& value)
{
    SSetup& s = Setup();
    // Slot 0 is ScanData and slot 1 is FSFile. BM_ParseAndReadAll looks names up by these same
    // positions, so the order must match there.
    groups.resize(2);
    s.scanData.CreateAttrGroup(groups[0]);
    s.file.CreateAttrGroup(groups[1]);
    // Values vary with the index. For i = 5, t is 1700000005, the scan date 1700000105, ModDate
    // 1700000006, FileSize 4101, the name IMG_5.jpg and RdOnly true.
    const std::int64_t t = 1700000000 + static_cast<std::int64_t>(i);
    groups[0]->StoreAttribute(Make<CVQISAttrString>(L"SDARPart", L"IMG_" + std::to_wstring(i) + L".jpg"));
    groups[0]->StoreAttribute(Make<CVQISAttrDate>(L"SDAScanDate", t + 100));
    groups[1]->StoreAttribute(Make<CVQISAttrUInt64>(L"FileSize", 4096ull + i));
    groups[1]->StoreAttribute(Make<CVQISAttrDate>(L"CrtDate", t));
    groups[1]->StoreAttribute(Make<CVQISAttrDate>(L"ModDate", t + 1));
    groups[1]->StoreAttribute(Make<CVQISAttrBoolean>(L"RdOnly", (i & 1) != 0));
    groups[1]->StoreAttribute(Make<CVQISAttrBoolean>(L"AHidden", false));
    SaveAttrGroupsToBuf(groups, value);
}

// Every item's value, back to back, with its start.
struct SCorpus {
    std::vector<BYTE> bytes;
    // Holds one entry more than there are items: item i occupies the bytes from starts[i] up to,
    // but not including, starts[i + 1].
    std::vector<std::size_t> starts;
};

const SCorpus& Corpus()
{
    static const SCorpus corpus = [] {
        SCorpus c;
        // 120 bytes per item is only a reservation to limit reallocation; longer values still fit
        // because insert grows the vector.
        c.bytes.reserve(kItems * 120);
        c.starts.reserve(kItems + 1);
        std::vector<CVQAttrGroupPtr> groups;
        std::vector<BYTE> value;
        for (std::size_t i = 0; i < kItems; ++i) {
            BuildItem(i, groups, value);
            // Taken before the append, so it is the offset of this item's first byte.
            c.starts.push_back(c.bytes.size());
            c.bytes.insert(c.bytes.end(), value.begin(), value.end());
        }
        // The closing entry gives the last item an end, so readers need no special case for it.
        c.starts.push_back(c.bytes.size());
        return c;
    }();
    return corpus;
}

void BM_BuildAndSerialize(benchmark::State& state)
{
    Setup();
    std::vector<CVQAttrGroupPtr> groups;
    std::vector<BYTE> value;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kItems; ++i) {
            BuildItem(i, groups, value);
            benchmark::DoNotOptimize(value.data());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kItems));
}

// Saving groups that already hold their values (an update that rewrites stored items).
void BM_SerializeLoaded(benchmark::State& state)
{
    Setup();
    const SCorpus& c = Corpus();
    // All items are parsed before the timing and stay in memory together, so the loop measures
    // saving alone.
    std::vector<std::vector<CVQAttrGroupPtr>> items(kItems);
    for (std::size_t i = 0; i < kItems; ++i)
        LoadAttrGroupsFromBuf(c.bytes.data() + c.starts[i], c.starts[i + 1] - c.starts[i], items[i]);
    std::vector<BYTE> value;
    for (auto _ : state) {
        for (const auto& groups : items) {
            SaveAttrGroupsToBuf(groups, value);
            benchmark::DoNotOptimize(value.data());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kItems));
}

void BM_Parse(benchmark::State& state)
{
    Setup();
    const SCorpus& c = Corpus();
    std::vector<CVQAttrGroupPtr> groups;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kItems; ++i) {
            LoadAttrGroupsFromBuf(c.bytes.data() + c.starts[i], c.starts[i + 1] - c.starts[i], groups);
            benchmark::DoNotOptimize(groups.data());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kItems));
}

// Parsing and reading back every stored value (what a list view showing the items needs).
void BM_ParseAndReadAll(benchmark::State& state)
{
    Setup();
    const SCorpus& c = Corpus();
    static const wchar_t* const kSda[] = {L"SDARPart", L"SDAScanDate"};
    static const wchar_t* const kFile[] = {L"FileSize", L"CrtDate", L"ModDate", L"RdOnly", L"AHidden"};
    // The strings are made once here, so the timed lookups do not include building a std::wstring
    // from each literal.
    const std::wstring sdaNames[] = {kSda[0], kSda[1]};
    const std::wstring fileNames[] = {kFile[0], kFile[1], kFile[2], kFile[3], kFile[4]};
    std::vector<CVQAttrGroupPtr> groups;
    CVQISAttributePtr attr;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kItems; ++i) {
            LoadAttrGroupsFromBuf(c.bytes.data() + c.starts[i], c.starts[i + 1] - c.starts[i], groups);
            for (const std::wstring& n : sdaNames)
                groups[0]->GetAttribute(n, attr);
            for (const std::wstring& n : fileNames)
                groups[1]->GetAttribute(n, attr);
            // Only the attribute from the item's last lookup, AHidden, is handed to the optimiser
            // barrier.
            benchmark::DoNotOptimize(attr.get());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kItems));
}

} // namespace

// The count is fixed at three passes instead of being chosen by the library from elapsed time. The
// corpus is built by whichever benchmark first asks for it, outside its timed loop, and shared by
// the later ones.
BENCHMARK(BM_BuildAndSerialize)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SerializeLoaded)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ParseAndReadAll)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
