/*
 * Serves archive reads from a file through a 4096-byte block while keeping a budget of the bytes
 * that remain. Counts and lengths are peeked, checked against that budget, then handed out again,
 * because the archive reader takes them itself. Peeked bytes go out before block bytes. m_left is
 * what callers may still take, peeked bytes included, while m_fileLeft is what has not yet entered
 * the block.
 */
#include "scan/profiles/internal/CProfileStreamInput.h"

#include "core/archive/VQArchive.h"
#include "core/errors/VQError.h"
#include "scan/profiles/ProfileStreamFormat.h"

#include <algorithm>
#include <cstring>

namespace VQScan {

namespace {

// Property id, type tag and the shortest value (a boolean byte).
constexpr DWORD kMinPropertyBytes = 9;

} // namespace

CProfileStreamInput::CProfileStreamInput(std::shared_ptr<CVQFileI> file)
    : m_file(std::move(file)), m_propertiesLeft(kMaxProfileProperties)
{
    VQVerifyNotNull(m_file);
    LONGLONG size = 0;
    LONGLONG position = 0;
    // A position past the end would make the unsigned difference below wrap to a huge budget.
    if (FAILED(m_file->GetSize(size)) || FAILED(m_file->GetPosition(position)) || position > size)
        throw CVQBadArchiveError();
    m_left = static_cast<ULONGLONG>(size - position);
    m_fileLeft = m_left;
}

// True with got below count means the file ended early; false means a read of the file failed.
bool CProfileStreamInput::ReadFile(BYTE* out, DWORD count, DWORD& got)
{
    got = 0;
    while (got < count) {
        if (m_blockAt == m_blockEnd) {
            // The last block is cut to what remains: 5000 bytes are fetched as 4096, then 904.
            const DWORD want = static_cast<DWORD>(std::min<ULONGLONG>(kBlock, m_fileLeft));
            if (want == 0)
                return true;
            DWORD read = 0;
            if (FAILED(m_file->Read(m_block.data(), want, &read)))
                return false;
            if (read == 0)
                return true;
            m_blockAt = 0;
            m_blockEnd = read;
            m_fileLeft -= read;
        }
        const DWORD take = std::min(count - got, m_blockEnd - m_blockAt);
        std::memcpy(out + got, m_block.data() + m_blockAt, take);
        m_blockAt += take;
        got += take;
    }
    return true;
}

bool CProfileStreamInput::Read(void* buffer, DWORD count, DWORD* read)
{
    *read = 0;
    if (count > m_left)
        return false;
    auto* out = static_cast<BYTE*>(buffer);
    const DWORD fromPeek = std::min(count, m_peekedCount);
    if (fromPeek) {
        std::memcpy(out, m_peeked.data(), fromPeek);
        // A read may take only part of the peeked value: after one byte of four, the other three
        // move to the front.
        std::memmove(m_peeked.data(), m_peeked.data() + fromPeek, m_peekedCount - fromPeek);
        m_peekedCount -= fromPeek;
    }
    DWORD got = 0;
    if (count > fromPeek) {
        if (!ReadFile(out + fromPeek, count - fromPeek, got))
            return false;
    }
    *read = fromPeek + got;
    m_left -= *read;
    return true;
}

LONG CProfileStreamInput::Peek32()
{
    // There is room for one value, so the former one must be fully taken first.
    VQVerify(m_peekedCount == 0);
    LONG value = 0;
    ReadStreamDWord(*this, value);
    // Rebuilds the stream's little-endian bytes: 0x0102 is kept as 02 01 00 00.
    for (DWORD i = 0; i < 4; ++i)
        m_peeked[i] = static_cast<BYTE>(static_cast<DWORD>(value) >> (8 * i));
    m_peekedCount = 4;
    // The read above charged these four bytes, but they will be read again.
    m_left += 4;
    return value;
}

std::wstring CProfileStreamInput::ReadString()
{
    const LONG length = Peek32();
    // m_left still includes the length field, hence the 4: with 10 bytes left, a length of 6
    // passes and 7 is refused.
    if (length < 0 || static_cast<ULONGLONG>(length) > m_left - 4)
        throw CVQBadArchiveError();
    std::wstring text;
    ReadStreamString(*this, text);
    return text;
}

DWORD CProfileStreamInput::ReadCount(DWORD max, DWORD minItemBytes)
{
    DWORD count = 0;
    ReadStreamDWord(*this, count);
    // The product is formed in 64 bits, so a large count cannot wrap past the check.
    if (count > max || static_cast<ULONGLONG>(count) * minItemBytes > m_left)
        throw CVQBadArchiveError();
    return count;
}

void CProfileStreamInput::ReadOptions(CVQPropSetI& set)
{
    const LONG count = Peek32();
    if (count < 0 || static_cast<DWORD>(count) > m_propertiesLeft ||
        static_cast<ULONGLONG>(count) * kMinPropertyBytes > m_left - 4)
        throw CVQBadArchiveError();
    // The allowance spans the whole stream: after a set of 100 properties, 65436 remain for later
    // sets.
    m_propertiesLeft -= static_cast<DWORD>(count);
    ReadPropSet(*this, set);
}

} // namespace VQScan
