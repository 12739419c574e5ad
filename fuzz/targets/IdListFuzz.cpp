// Id lists as stored in catalogues (an item's "BIN_Children" and "BIN_ISPD"): a list that
// loads is written back and must be the same bytes.

#include "catalog/items/CVQIDBufSerializer.h"
#include "fuzz/support/FuzzSupport.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CVQIDBufSerializer list;
    if (!list.LoadFrom(data, size))
        return 0;
    QB_FUZZ_CHECK(list.GetIDs().size() * 8 + 8 <= size);
    std::vector<BYTE> bytes;
    list.SaveTo(bytes);
    QB_FUZZ_CHECK(bytes.size() <= size);
    QB_FUZZ_CHECK(std::equal(bytes.begin(), bytes.end(), data));
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    auto save = [](std::vector<std::uint64_t> ids) {
        std::vector<BYTE> bytes;
        CVQIDBufSerializer(ids).SaveTo(bytes);
        return bytes;
    };
    sink.Add("empty", save({}));
    sink.Add("two", save({5, std::uint64_t{1} << 40}));
    sink.Add("past-2-63", save({~std::uint64_t{0}, 1}));
}
