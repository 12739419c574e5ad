/*
 * Turns a profile stream back into a CProfile, or its header alone into an SProfileInfo for
 * listings. ReadHeader and Read both rewind the file and read the same header fields; Read then
 * goes on through two spare words, the default block and the counted space blocks. The field order
 * mirrors CProfileSerializer, so a change of layout must be made in both. A CVQError thrown while
 * reading ends as false or as a failed HRESULT.
 */
#include "scan/profiles/CProfileDeserializerImpl.h"

#include "core/archive/CVQPropSetImpl.h"
#include "core/archive/VQArchive.h"
#include "core/errors/VQError.h"
#include "scan/profiles/ProfileStreamFormat.h"
#include "scan/profiles/internal/CProfileStreamInput.h"

namespace VQScan {

namespace {

// The shortest entry: an empty name (count 0), version, enabled byte, empty property set.
constexpr DWORD kMinEntryBytes = 4 + 2 + 1 + 4;
// The shortest block: an empty name and no entries.
constexpr DWORD kMinBlockBytes = 4 + 4;

struct SHeader {
    std::wstring name;
    std::wstring description;
    GUID guid{};
};

SHeader ReadHeaderFields(CProfileStreamInput& in)
{
    // Signature and version take 4 + 2 bytes and are read here only to bring the GUID next.
    DWORD signature = 0;
    WORD version = 0;
    ReadStreamDWord(in, signature);
    ReadStreamWord(in, version);
    SHeader header;
    ReadStreamGUID(in, header.guid);
    header.name = in.ReadString();
    header.description = in.ReadString();
    return header;
}

std::shared_ptr<CVQFileI> AtStart(const std::shared_ptr<CVQFileI>& file)
{
    // Runs while the argument of CProfileStreamInput is evaluated, so the file is back at its
    // start before the input exists.
    VQVerifyNotNull(file);
    ThrowIfFailed(file->Seek(0, FILE_BEGIN));
    return file;
}

// entriesLeft: what the stream may still hold.
void ReadBlock(CProfileStreamInput& in, CProfile& profile, DWORD& entriesLeft)
{
    const std::wstring space = in.ReadString();
    const DWORD count = in.ReadCount(entriesLeft, kMinEntryBytes);
    // One allowance serves all blocks: with 1000 entries allowed and 600 in the default block, the
    // space blocks share 400. The subtraction needs ReadCount to refuse a count above entriesLeft,
    // or the DWORD would wrap.
    entriesLeft -= count;
    for (DWORD i = 0; i < count; ++i) {
        SServiceEntry entry;
        entry.name = in.ReadString();
        ReadStreamWord(in, entry.version);
        ReadStreamByte(in, entry.enabled);
        auto options = std::make_shared<CVQPropSetImpl>();
        in.ReadOptions(*options);
        entry.options = std::move(options);
        // A block without a name merges into the default list.
        profile.AddServiceEntry(space, entry);
    }
}

} // namespace

WORD CProfileDeserializerImpl::GetFormatVersion() const
{
    return kProfileFormatVersion;
}

bool CProfileDeserializerImpl::ReadHeader(const std::shared_ptr<CVQFileI>& file, SProfileInfo& info)
{
    try {
        CProfileStreamInput in(AtStart(file));
        SHeader header = ReadHeaderFields(in);
        // Filled only after every field was read, so a failed header leaves info as it was.
        info.name = std::move(header.name);
        info.description = std::move(header.description);
        info.guid = header.guid;
        info.version = kProfileFormatVersion;
        return true;
    } catch (const CVQError&) {
        return false;
    }
}

HRESULT CProfileDeserializerImpl::Read(const std::shared_ptr<CVQFileI>& file, CProfile& profile)
{
    try {
        profile.Clear();
        CProfileStreamInput in(AtStart(file));
        SHeader header = ReadHeaderFields(in);
        profile.SetName(std::move(header.name));
        profile.SetDescription(std::move(header.description));
        profile.SetGUID(header.guid);
        DWORD reserved = 0;
        ReadStreamDWord(in, reserved);
        ReadStreamDWord(in, reserved);
        DWORD entriesLeft = kMaxProfileEntries;
        ReadBlock(in, profile, entriesLeft);
        const DWORD blocks = in.ReadCount(kMaxProfileSpaceBlocks, kMinBlockBytes);
        for (DWORD i = 0; i < blocks; ++i)
            ReadBlock(in, profile, entriesLeft);
        // Clear and AddServiceEntry set the flag, but a profile just read has no edits to save.
        profile.ClearModified();
        return S_OK;
    } catch (const CVQError& error) {
        return FAILED(error.GetCode()) ? error.GetCode() : E_FAIL;
    }
}

} // namespace VQScan
