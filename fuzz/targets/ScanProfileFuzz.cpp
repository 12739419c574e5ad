// Scan-profile streams, as imported from profile files or found in a catalogue: a stream
// that reads is written back, and what was written must read and write again to the same
// bytes.

#include "core/archive/CVQPropSetImpl.h"
#include "core/files/CVQFileMemImpl.h"
#include "fuzz/support/FuzzSupport.h"
#include "scan/profiles/CProfileDeserializerImpl.h"
#include "scan/profiles/CProfileSerializer.h"

#include <vector>

using namespace VQScan;

namespace {

// Copies the bytes into a new memory file on each call, so reading the header and reading the
// whole profile each start from a file of their own. The write moves the position to the end,
// hence the seek back. Empty input skips the write, since data need not point to anything then.
std::shared_ptr<CVQFileI> FileOf(const std::uint8_t* data, std::size_t size)
{
    auto file = std::make_shared<CVQFileMemImpl>();
    if (size)
        file->Write(data, static_cast<DWORD>(size), nullptr);
    file->Seek(0, FILE_BEGIN);
    return file;
}

// The bytes are copied out while the local file still owns the buffer that GetData points into.
std::vector<std::uint8_t> Written(const CProfile& profile)
{
    auto file = std::make_shared<CVQFileMemImpl>();
    QB_FUZZ_CHECK(CProfileSerializer::Serialize(file, profile) == S_OK);
    LONGLONG size = 0;
    file->GetSize(size);
    const BYTE* data = file->GetData();
    return std::vector<std::uint8_t>(data, data + size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CProfileDeserializerImpl reader;
    SProfileInfo info;
    // The header result is only judged once the full read succeeds. A broken stream may fail in
    // either call, but a profile that reads must also have given a header with the same name and
    // GUID.
    const bool header = reader.ReadHeader(FileOf(data, size), info);
    CProfile profile;
    if (FAILED(reader.Read(FileOf(data, size), profile)))
        return 0;
    QB_FUZZ_CHECK(header && info.name == profile.GetName() && info.guid == profile.GetGUID());
    const std::vector<std::uint8_t> bytes = Written(profile);
    CProfile again;
    QB_FUZZ_CHECK(reader.Read(FileOf(bytes.data(), bytes.size()), again) == S_OK);
    QB_FUZZ_CHECK(again.GetName() == profile.GetName());
    QB_FUZZ_CHECK(again.GetSpaceCount() == profile.GetSpaceCount());
    // Comparing bytes also covers what the checks above do not look at, such as the service
    // entries and their options.
    QB_FUZZ_CHECK(Written(again) == bytes);
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    CProfile empty;
    sink.Add("empty", Written(empty));

    CProfile profile;
    profile.SetName(L"Photos \u00e9t\u00e9");
    profile.SetDescription(L"Pictures and their previews");
    profile.SetGUID(qbwin::CreateGuid());
    auto options = std::make_shared<CVQPropSetImpl>();
    options->SetValue(1, PropValue(LONG{-5}));
    options->SetValue(2, PropValue(true));
    options->SetValue(3, PropValue(std::wstring(L"descript.ion")));
    // The entries vary what the serializer meets: with and without a space name, enabled or not,
    // and with one shared property set or none.
    profile.AddServiceEntry({}, SServiceEntry{L"SS_DescRtrv", 0x0100, true, options});
    profile.AddServiceEntry({}, SServiceEntry{L"SS_CRC", 0x0100, false, nullptr});
    profile.AddServiceEntry(L"ISPDSpaceCDA", SServiceEntry{L"SS_CDA", 0x0100, true, options});
    profile.AddServiceEntry(L"ISPDSpace7Z", SServiceEntry{L"7Z", 0x0102, false, nullptr});
    sink.Add("spaces", Written(profile));
}
