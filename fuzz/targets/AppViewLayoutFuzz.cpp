// The view manager's block of the layout file, read into a sink that plays the views and
// containers: views of odd kinds and containers with even ids read one 32-bit value of
// their own, the dock container (id 2) its counted window-state bytes, the others none. A block that reads is written back with the block writer and
// must read back to the same views, containers and bytes, and write the same block again.

#include "fuzz/support/FuzzArchive.h"
#include "fuzz/support/FuzzSupport.h"
#include "uifw/layout/VQAppViewLayout.h"
#include "uifw/layout/VQLayoutBytes.h"

#include <stdexcept>
#include <vector>

namespace {

// Both reads use the same limit, so a block written from accepted input cannot be refused for its
// number of containers.
constexpr std::size_t kMaxContainers = 16;
constexpr LONG kDockContainer = 2;

// Testing the low bit also works for negative kinds: -1 counts as odd and has a value.
bool HasOwnValue(const SAppViewLayoutEntry& e) { return (e.kind & 1) != 0; }
// With this rule -2 and 4 have a value, 1 has none, and 2 is left out because its data are counted
// bytes.
bool HasOwnValue(LONG containerId) { return containerId != kDockContainer && (containerId & 1) == 0; }

DWORD ReadValue(CVQCADataReadI& in)
{
    DWORD v = 0, got = 0;
    // A partial value counts as an error too. The target catches nothing itself, so it relies on
    // ReadAppViewLayout to turn this exception into a result other than S_OK.
    if (!in.Read(&v, sizeof v, &got) || got != sizeof v)
        throw std::runtime_error("short view bytes");
    return v;
}

void WriteValue(CVQCADataWriteI& out, DWORD v)
{
    if (!out.Write(&v, sizeof v))
        throw std::runtime_error("write failed");
}

struct SView {
    SAppViewLayoutEntry entry;
    // Stays 0 for a view without a value of its own, so that both reads compare equal.
    DWORD value = 0;
    bool operator==(const SView& o) const
    {
        return entry.kind == o.entry.kind && entry.id == o.entry.id && entry.state == o.entry.state &&
               value == o.value;
    }
};

struct SContainer {
    LONG id = 0;
    DWORD value = 0;
    std::vector<BYTE> bytes;
    bool operator==(const SContainer& o) const = default;
};

// Acts as the sink while a block is read and as the source while it is written, with the vectors
// keeping the order of arrival. HasOwnValue decides in both directions, which keeps the bytes
// taken and the bytes given for an entry the same.
class CLayout : public CAppViewLayoutSinkI, public CAppViewLayoutSourceI {
public:
    std::vector<SView> views;
    std::vector<SContainer> containers;

    void RestoreView(const SAppViewLayoutEntry& entry, CVQCADataReadI& in) override
    {
        views.push_back({entry, HasOwnValue(entry) ? ReadValue(in) : 0});
    }
    void LoadContainerLayout(LONG containerId, CVQCADataReadI& in) override
    {
        // An entry must take exactly its own bytes from the stream, or whatever follows would be
        // read from the wrong place. The dock container skips the value and takes its counted
        // bytes next.
        SContainer c{containerId, HasOwnValue(containerId) ? ReadValue(in) : 0, {}};
        if (containerId == kDockContainer)
            c.bytes = ReadLayoutBytes(in);
        containers.push_back(std::move(c));
    }
    std::size_t GetViewCount() override { return views.size(); }
    SAppViewLayoutEntry GetViewEntry(std::size_t index) override { return views[index].entry; }
    void SaveViewState(std::size_t index, CVQCADataWriteI& out) override
    {
        if (HasOwnValue(views[index].entry))
            WriteValue(out, views[index].value);
    }
    std::size_t GetContainerCount() override { return containers.size(); }
    LONG GetContainerId(std::size_t index) override { return containers[index].id; }
    void SaveContainerLayout(std::size_t index, CVQCADataWriteI& out) override
    {
        // Mirrors LoadContainerLayout; a change to one needs the same change in the other.
        const SContainer& c = containers[index];
        if (HasOwnValue(c.id))
            WriteValue(out, c.value);
        if (c.id == kDockContainer)
            WriteLayoutBytes(out, c.bytes.data(), c.bytes.size());
    }

    std::vector<std::uint8_t> Write()
    {
        qbfuzz::CVectorWrite out;
        WriteAppViewLayout(out, *this);
        return out.bytes;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CLayout first;
    qbfuzz::CSpanRead in(data, size);
    // A refused input ends the run, and whatever first had gathered by then is dropped.
    if (ReadAppViewLayout(in, first, kMaxContainers) != S_OK)
        return 0; // refused
    QB_FUZZ_CHECK(first.views.size() <= kAppViewLayoutMaxViews);
    QB_FUZZ_CHECK(first.containers.size() <= kMaxContainers);

    // The comparison is with this block and not with the input, because only the writer's own
    // output has to be consumed to its last byte and come out identical when written again.
    const std::vector<std::uint8_t> block = first.Write();
    CLayout second;
    qbfuzz::CSpanRead again(block.data(), block.size());
    QB_FUZZ_CHECK(ReadAppViewLayout(again, second, kMaxContainers) == S_OK);
    QB_FUZZ_CHECK(again.Position() == block.size());
    QB_FUZZ_CHECK(second.views == first.views);
    QB_FUZZ_CHECK(second.containers == first.containers);
    QB_FUZZ_CHECK(second.Write() == block);
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    CLayout empty;
    sink.Add("no-views", empty.Write());
    CLayout layout;
    layout.views = {{{1, 3, 0}, 0x51}, {{2, 7, 1}, 0}, {{3, 9, 2}, 0xFFFFFFFF}, {{-1, -5, 0}, 7}};
    // Container 2 has only bytes, 1 has nothing, and -2 and 4 have a value, so each path of
    // SaveContainerLayout is used.
    layout.containers = {{2, 0, {0x00, 0x00, 0x00, 0xFF, 0x12, 0x34}}, {1, 0, {}}, {-2, 5, {}}, {4, 0x1234, {}}};
    sink.Add("four-views-four-containers", layout.Write());
    CLayout dock;
    // 300 bytes are more than a one-byte count could express.
    dock.containers = {{2, 0, std::vector<BYTE>(300, 0xA5)}};
    std::vector<std::uint8_t> cut = dock.Write();
    // Dropping the last two bytes gives the fuzzer a starting input that ends too early.
    cut.resize(cut.size() - 2);
    sink.Add("dock-bytes-cut-short", cut);
}
