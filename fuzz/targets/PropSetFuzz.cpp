// Property sets in the typed archive (scan-profile options and core-object settings): a
// set that reads is written back and must read as the same entries.

#include "core/archive/CVQPropSetImpl.h"
#include "core/archive/VQArchive.h"
#include "fuzz/support/FuzzArchive.h"
#include "fuzz/support/FuzzSupport.h"

#include <map>

namespace {

// Puts the set's values in a map keyed by id, so two sets compare equal whatever order GetIDs
// lists their ids in. An id that is listed but has no value fails the check.
std::map<PropID, PropValue> Entries(const CVQPropSetI& set)
{
    std::vector<PropID> ids;
    set.GetIDs(ids);
    std::map<PropID, PropValue> out;
    for (PropID id : ids)
        QB_FUZZ_CHECK(set.GetValue(id, out[id]));
    return out;
}

std::vector<std::uint8_t> Written(const CVQPropSetI& set)
{
    qbfuzz::CVectorWrite out;
    WritePropSet(out, set);
    return out.bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qbfuzz::CSpanRead in(data, size);
    CVQPropSetImpl set;
    try {
        ReadPropSet(in, set);
    } catch (const CVQBadArchiveError&) {
        // Refusing the input is a normal result; any other exception leaves the function and
        // counts as a failure.
        return 0;
    }
    const std::vector<std::uint8_t> bytes = Written(set);
    qbfuzz::CSpanRead again(bytes.data(), bytes.size());
    CVQPropSetImpl reread;
    try {
        ReadPropSet(again, reread);
    } catch (const CVQBadArchiveError&) {
        // A string literal is never null, so the negation is false and the check fails, with the
        // text as its message.
        QB_FUZZ_CHECK(!"a written set does not read back");
    }
    // Bytes left over would mean that the writer and the reader disagree about where a set ends.
    QB_FUZZ_CHECK(again.Position() == bytes.size());
    QB_FUZZ_CHECK(Entries(reread) == Entries(set));
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    CVQPropSetImpl empty;
    sink.Add("empty", Written(empty));
    CVQPropSetImpl set;
    set.SetValue(1, LONG{42});
    set.SetValue(2, LONG{-1});
    set.SetValue(7, true);
    set.SetValue(8, false);
    set.SetValue(100, std::wstring(L"C:\\Program Files\\x.exe"));
    set.SetValue(0xFFFFFFFFu, std::wstring(L"\u00e9t\u00e9 \U0001F600"));
    sink.Add("mixed", Written(set));
}
