/*
 * Writes a whole CProfile into a file: the header, two zero words, the default block, then a count
 * and the space blocks. Each list is preceded by its count, which tells the reader how much
 * follows. CProfileDeserializerImpl reads the same fields in the same order, so the two must
 * change together.
 */
#include "scan/profiles/CProfileSerializer.h"

#include "core/archive/CVQCADataFeedFileImpl.h"
#include "core/archive/VQArchive.h"
#include "core/errors/VQError.h"
#include "scan/profiles/ProfileStreamFormat.h"

#include <algorithm>
#include <vector>

namespace VQScan {

namespace {

// No set and an empty set both write a count of 0, and the loop then never touches options, which
// may be null.
void WriteOptions(CVQCADataWriteI& out, const CVQPropSetPtr& options)
{
    std::vector<PropID> ids;
    if (options)
        options->GetIDs(ids);
    std::sort(ids.begin(), ids.end());
    WriteStreamDWord(out, static_cast<DWORD>(ids.size()));
    for (const PropID id : ids) {
        PropValue value;
        options->GetValue(id, value);
        WriteStreamDWord(out, id);
        WritePropValue(out, value);
    }
}

} // namespace

HRESULT CProfileSerializer::Serialize(const std::shared_ptr<CVQFileI>& file, const CProfile& profile)
{
    try {
        VQVerifyNotNull(file);
        ThrowIfFailed(file->SetSize(0));
        ThrowIfFailed(file->Seek(0, FILE_BEGIN));
        CVQCADataFeedFileImpl out(file);
        WriteStreamDWord(out, kProfileSignature);
        WriteStreamWord(out, kProfileFormatVersion);
        WriteStreamGUID(out, profile.GetGUID());
        WriteStreamString(out, profile.GetName());
        WriteStreamString(out, profile.GetDescription());
        // The reader steps over these 8 bytes, so they must keep their place although they carry
        // nothing.
        WriteStreamDWord(out, DWORD{0});
        WriteStreamDWord(out, DWORD{0});
        _SerializeSpaceBlock(out, profile.GetDefaultBlock());
        WriteStreamDWord(out, static_cast<DWORD>(profile.GetSpaceCount()));
        for (std::size_t i = 0; i < profile.GetSpaceCount(); ++i)
            _SerializeSpaceBlock(out, profile.GetSpaceAt(i));
        return S_OK;
    } catch (const CVQError& error) {
        // A CVQError that carries a success code must still answer a failure.
        return FAILED(error.GetCode()) ? error.GetCode() : E_FAIL;
    }
}

// An entry with an empty name and no options takes 4 + 2 + 1 + 4 = 11 bytes, the kMinEntryBytes of
// the reader; a field added here changes that sum.
void CProfileSerializer::_SerializeSpaceBlock(CVQCADataWriteI& out, const SSpaceBlock& block)
{
    WriteStreamString(out, block.name);
    WriteStreamDWord(out, static_cast<DWORD>(block.entries.size()));
    for (const SServiceEntry& entry : block.entries) {
        WriteStreamString(out, entry.name);
        WriteStreamWord(out, entry.version);
        WriteStreamByte(out, entry.enabled);
        WriteOptions(out, entry.options);
    }
}

} // namespace VQScan
