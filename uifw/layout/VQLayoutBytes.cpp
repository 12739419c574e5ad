/*
 * Stores a byte run behind its 32-bit count and reads it back piece by piece, so memory grows only
 * as data arrives. Both directions apply the same size limit.
 */
#include "uifw/layout/VQLayoutBytes.h"

#include "core/archive/VQArchive.h"
#include "core/errors/VQError.h"

#include <algorithm>

namespace {

constexpr DWORD kReadChunk = 64 * 1024;

} // namespace

void WriteLayoutBytes(CVQCADataWriteI& out, const void* data, std::size_t size)
{
    if (size > kMaxLayoutBytes)
        throw CVQBadArchiveError();
    WriteStreamDWord(out, static_cast<DWORD>(size));
    // Size 0 writes the count alone, so data is not touched then.
    if (size != 0 && !out.Write(data, static_cast<DWORD>(size)))
        throw CVQBadArchiveError();
}

std::vector<BYTE> ReadLayoutBytes(CVQCADataReadI& in)
{
    DWORD count = 0;
    ReadStreamDWord(in, count);
    if (count > kMaxLayoutBytes)
        throw CVQBadArchiveError();
    std::vector<BYTE> bytes;
    while (bytes.size() < count) {
        // A count of 150000 is read as 65536, 65536 and 18928 bytes.
        const DWORD chunk = std::min<DWORD>(kReadChunk, count - static_cast<DWORD>(bytes.size()));
        const std::size_t at = bytes.size();
        bytes.resize(at + chunk);
        DWORD got = 0;
        if (!in.Read(bytes.data() + at, chunk, &got) || got != chunk)
            throw CVQBadArchiveError();
    }
    return bytes;
}
