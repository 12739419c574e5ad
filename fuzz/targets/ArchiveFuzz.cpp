// The typed binary archive: fixed-size values, strings and property sets read in an order
// that the input chooses; what was read is written back and must read the same again.

#include "core/archive/CVQPropSetImpl.h"
#include "core/archive/VQArchive.h"
#include "fuzz/support/FuzzArchive.h"
#include "fuzz/support/FuzzSupport.h"

#include <map>

namespace {

// Checks that the archive's readers and writers agree, using a recipe string whose characters each
// select one kind of value. ReadValues turns the recipe and a byte stream into a list of SValue,
// WriteValues encodes that list again, and a second ReadValues with the same recipe must give an
// equal list. The stream carries no kinds of its own here, so both reads need the same recipe in
// the same order. The seed writer goes through WriteValues too, which gives the fuzzer well-formed
// streams to start from.
enum EKind : std::uint8_t { kByte, kBool, kWord, kDWord, kQWord, kGuid, kString, kPropSet, kKindCount };

// One decoded value of any kind: the integer kinds and bool share number, and the other kinds each
// have their own field. Fields the kind doesn't use keep their defaults, so equality can compare
// them all.
struct SValue {
    EKind kind = kByte;
    ULONGLONG number = 0;
    GUID guid{};
    std::wstring text;
    std::map<PropID, PropValue> props;
    bool operator==(const SValue& o) const
    {
        return kind == o.kind && number == o.number && guid == o.guid && text == o.text && props == o.props;
    }
};

// Copies a set into a map ordered by id, so that comparing two sets doesn't depend on the order
// GetIDs lists them in.
std::map<PropID, PropValue> Entries(const CVQPropSetI& set)
{
    std::vector<PropID> ids;
    set.GetIDs(ids);
    std::map<PropID, PropValue> out;
    for (PropID id : ids)
        set.GetValue(id, out[id]);
    return out;
}

// The values that recipe names, read from in; false when the archive refuses them.
bool ReadValues(const std::string& recipe, CVQCADataReadI& in, std::vector<SValue>& values)
{
    // Only the archive's own refusal counts as an ordinary outcome; an exception of another type
    // leaves this function. After a refusal, values still holds what was read before it.
    try {
        for (char c : recipe) {
            SValue v;
            // The remainder makes every character a valid kind: 'A' is 65, and 65 % 8 gives 1,
            // kBool. The cast to unsigned keeps characters above 127 from giving a negative
            // remainder.
            v.kind = static_cast<EKind>(static_cast<std::uint8_t>(c) % kKindCount);
            switch (v.kind) {
            case kByte: { BYTE b = 0; ReadStreamByte(in, b); v.number = b; break; }
            case kBool: { bool b = false; ReadStreamByte(in, b); v.number = b; break; }
            case kWord: { WORD w = 0; ReadStreamWord(in, w); v.number = w; break; }
            case kDWord: { DWORD d = 0; ReadStreamDWord(in, d); v.number = d; break; }
            case kQWord: ReadStreamQWord(in, v.number); break;
            case kGuid: ReadStreamGUID(in, v.guid); break;
            case kString: ReadStreamString(in, v.text); break;
            case kPropSet: {
                CVQPropSetImpl set;
                ReadPropSet(in, set);
                v.props = Entries(set);
                break;
            }
            default: break;
            }
            values.push_back(std::move(v));
        }
        return true;
    } catch (const CVQBadArchiveError&) {
        return false;
    }
}

// The narrowing casts lose nothing, since number was filled from a value of the same width.
// Nothing marks where one value ends, so the order of values is the order of the recipe.
void WriteValues(const std::vector<SValue>& values, CVQCADataWriteI& out)
{
    for (const SValue& v : values) {
        switch (v.kind) {
        case kByte: WriteStreamByte(out, static_cast<BYTE>(v.number)); break;
        case kBool: WriteStreamByte(out, v.number != 0); break;
        case kWord: WriteStreamWord(out, static_cast<WORD>(v.number)); break;
        case kDWord: WriteStreamDWord(out, static_cast<DWORD>(v.number)); break;
        case kQWord: WriteStreamQWord(out, v.number); break;
        case kGuid: WriteStreamGUID(out, v.guid); break;
        case kString: WriteStreamString(out, v.text); break;
        case kPropSet: {
            CVQPropSetImpl set;
            for (const auto& [id, value] : v.props)
                set.SetValue(id, value);
            WritePropSet(out, set);
            break;
        }
        default: break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qbfuzz::CInput input(data, size);
    const std::string recipe = input.Bytes();
    const std::string stream = input.Rest();
    qbfuzz::CSpanRead in(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size());
    std::vector<SValue> values;
    // A refusal is acceptable for arbitrary input, but not below, where the archive's own writers
    // made the bytes.
    if (!ReadValues(recipe, in, values))
        return 0;
    qbfuzz::CVectorWrite out;
    WriteValues(values, out);
    qbfuzz::CSpanRead again(out.bytes.data(), out.bytes.size());
    std::vector<SValue> reread;
    QB_FUZZ_CHECK(ReadValues(recipe, again, reread));
    QB_FUZZ_CHECK(reread == values);
    // Equal values alone would not reveal surplus bytes at the end of what was written.
    QB_FUZZ_CHECK(again.Position() == out.bytes.size());
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    // One of each kind, written by the archive's own writers.
    std::vector<SValue> values(kKindCount);
    std::string recipe;
    for (std::uint8_t k = 0; k < kKindCount; ++k) {
        values[k].kind = static_cast<EKind>(k);
        // Character k selects kind k, matching values[k], so the recipe follows the order
        // WriteValues uses.
        recipe += static_cast<char>(k);
    }
    values[kByte].number = 0xAB;
    values[kBool].number = 1;
    values[kWord].number = 0x1234;
    values[kDWord].number = 0xDEADBEEF;
    values[kQWord].number = 0x0102030405060708ull;
    values[kGuid].guid = qbwin::CreateGuid();
    // These characters take one, two, three and four bytes in UTF-8.
    values[kString].text = L"Name \u00e9\u4e2d\U0001F600";
    values[kPropSet].props = {{1, PropValue{LONG{-5}}}, {2, PropValue{true}}, {3, PropValue{std::wstring(L"opt")}}};
    qbfuzz::CVectorWrite out;
    WriteValues(values, out);
    qbfuzz::COutput seed;
    // Recipe first, then the unframed stream: the order in which the fuzz entry point takes them
    // with Bytes and Rest.
    seed.Bytes(recipe);
    seed.Raw(std::string_view(reinterpret_cast<const char*>(out.bytes.data()), out.bytes.size()));
    sink.Add("all-kinds", seed.Get());

    // Strings alone: empty, plain, with bytes that are not UTF-8.
    qbfuzz::CVectorWrite strings;
    WriteStreamString(strings, L"");
    WriteStreamString(strings, L"plain");
    WriteStreamString(strings, std::wstring(1, static_cast<wchar_t>(0xDCFF)) + L"x");
    qbfuzz::COutput s;
    // Three kString characters, one for each string written above.
    s.Bytes(std::string(3, static_cast<char>(kString)));
    s.Raw(std::string_view(reinterpret_cast<const char*>(strings.bytes.data()), strings.bytes.size()));
    sink.Add("strings", s.Get());
}
