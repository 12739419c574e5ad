// The column layout block of the item lists (a saved view's columns): read into entries;
// every entry names a column of the table, within the width and order bounds, each id once.
// What reads is written back and must read back the same entries, and write the same block.

#include "fuzz/support/FuzzArchive.h"
#include "fuzz/support/FuzzSupport.h"
#include "views/list/columns/ISListColumnTable.h"

#include "core/errors/VQError.h"

#include <set>

using namespace QBUI;

namespace {

std::vector<std::uint8_t> Write(const std::vector<SColumnLayoutEntry>& entries)
{
    qbfuzz::CVectorWrite out;
    WriteColumnLayout(out, entries);
    return out.bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<SColumnLayoutEntry> first;
    try {
        qbfuzz::CSpanRead in(data, size);
        first = ReadColumnLayout(in);
    } catch (const CVQError&) {
        return 0; // refused (a short block is a CVQBadArchiveError)
    }
    std::set<int> ids;
    for (const SColumnLayoutEntry& entry : first) {
        QB_FUZZ_CHECK(FindISListColumn(entry.id) >= 0);
        QB_FUZZ_CHECK(ids.insert(entry.id).second);
        QB_FUZZ_CHECK(entry.width >= 0 && entry.width <= kMaxColumnWidth);
        QB_FUZZ_CHECK(entry.order >= 0 && entry.order < static_cast<int>(kISListColumnCount));
    }
    const std::vector<std::uint8_t> block = Write(first);
    qbfuzz::CSpanRead again(block.data(), block.size());
    QB_FUZZ_CHECK(ReadColumnLayout(again) == first);
    QB_FUZZ_CHECK(again.Position() == block.size());
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    sink.Add("no-columns", Write({}));
    sink.Add("name-and-size", Write({{1, 0, 100}, {3, 1, 70}}));
    sink.Add("music-preset", Write({{1, 0, 100}, {10, 1, 150}, {8, 2, 150}, {9, 3, 150}}));
    std::vector<std::uint8_t> odd = Write({{13, 0, 50}, {99, 1, 5000}, {2, -4, -1}});
    sink.Add("unknown-ids-and-bounds", odd);
    std::vector<std::uint8_t> cut = Write({{1, 0, 100}, {2, 1, 90}});
    cut.resize(cut.size() - 3);
    sink.Add("cut-short", cut);
}
