/*
 * Converts integers, GUIDs, strings and property sets to a byte stream and back. The integer
 * functions go through ReadLE and WriteLE, whose bytes pass through ReadExact and WriteExact,
 * where a failed or short transfer becomes an exception. Strings and property sets are built from
 * these pieces. Apart from the property value tags, the stream doesn't say what comes next, so
 * values must be read in the order in which they were written. The record functions at the end
 * work on memory buffers instead, and loading reports a bad buffer with false.
 */
#include "core/archive/VQArchive.h"

#include "core/archive/VQByteOrder.h"
#include "core/errors/VQError.h"
#include "platform/win/StrConv.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace {

// A damaged count must not make us allocate what the feed cannot deliver: strings
// grow by at most this much per read, so a short feed fails before memory does.
constexpr DWORD kStringChunk = 64 * 1024;

// A read that succeeds but delivers fewer bytes than asked counts as a failure; there is no second
// try for the rest.
void ReadExact(CVQCADataReadI& in, void* buffer, DWORD count)
{
    DWORD got = 0;
    if (!in.Read(buffer, count, &got) || got != count)
        throw CVQBadArchiveError();
}

void WriteExact(CVQCADataWriteI& out, const void* buffer, DWORD count)
{
    if (!out.Write(buffer, count))
        throw CVQBadArchiveError();
}

// Assembles the value lowest byte first, so the bytes 34 12 give the WORD 0x1234 on any host. The
// work is done in the unsigned type and cast at the end: four FF bytes become 0xFFFFFFFF, then -1
// as a LONG.
template <typename T>
T ReadLE(CVQCADataReadI& in)
{
    std::array<BYTE, sizeof(T)> bytes{};
    ReadExact(in, bytes.data(), sizeof(T));
    using U = std::make_unsigned_t<T>;
    U v = 0;
    // Each byte is widened to U before the shift, because a 64-bit value needs shifts of up to 56,
    // too far for an int.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= static_cast<U>(static_cast<U>(bytes[i]) << (8 * i));
    return static_cast<T>(v);
}

template <typename T>
void WriteLE(CVQCADataWriteI& out, T value)
{
    using U = std::make_unsigned_t<T>;
    const U v = static_cast<U>(value);
    std::array<BYTE, sizeof(T)> bytes{};
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<BYTE>(v >> (8 * i));
    WriteExact(out, bytes.data(), sizeof(T));
}

} // namespace

CVQCADataReadI& ReadStreamByte(CVQCADataReadI& in, BYTE& value)
{
    value = ReadLE<BYTE>(in);
    return in;
}

CVQCADataReadI& ReadStreamByte(CVQCADataReadI& in, bool& value)
{
    value = ReadLE<BYTE>(in) != 0;
    return in;
}

CVQCADataReadI& ReadStreamWord(CVQCADataReadI& in, WORD& value)
{
    value = ReadLE<WORD>(in);
    return in;
}

CVQCADataReadI& ReadStreamDWord(CVQCADataReadI& in, DWORD& value)
{
    value = ReadLE<DWORD>(in);
    return in;
}

CVQCADataReadI& ReadStreamDWord(CVQCADataReadI& in, LONG& value)
{
    value = ReadLE<LONG>(in);
    return in;
}

CVQCADataReadI& ReadStreamQWord(CVQCADataReadI& in, ULONGLONG& value)
{
    value = ReadLE<ULONGLONG>(in);
    return in;
}

CVQCADataReadI& ReadStreamQWord(CVQCADataReadI& in, LONGLONG& value)
{
    value = ReadLE<LONGLONG>(in);
    return in;
}

CVQCADataReadI& ReadStreamGUID(CVQCADataReadI& in, GUID& value)
{
    std::array<BYTE, 16> bytes{};
    ReadExact(in, bytes.data(), 16);
    value = qbwin::GuidFromBytes(bytes.data());
    return in;
}

CVQCADataWriteI& WriteStreamByte(CVQCADataWriteI& out, const BYTE& value)
{
    WriteLE<BYTE>(out, value);
    return out;
}

CVQCADataWriteI& WriteStreamByte(CVQCADataWriteI& out, const bool& value)
{
    WriteLE<BYTE>(out, value ? 1 : 0);
    return out;
}

CVQCADataWriteI& WriteStreamWord(CVQCADataWriteI& out, const WORD& value)
{
    WriteLE<WORD>(out, value);
    return out;
}

CVQCADataWriteI& WriteStreamDWord(CVQCADataWriteI& out, const DWORD& value)
{
    WriteLE<DWORD>(out, value);
    return out;
}

CVQCADataWriteI& WriteStreamDWord(CVQCADataWriteI& out, const LONG& value)
{
    WriteLE<LONG>(out, value);
    return out;
}

CVQCADataWriteI& WriteStreamQWord(CVQCADataWriteI& out, const ULONGLONG& value)
{
    WriteLE<ULONGLONG>(out, value);
    return out;
}

CVQCADataWriteI& WriteStreamQWord(CVQCADataWriteI& out, const LONGLONG& value)
{
    WriteLE<LONGLONG>(out, value);
    return out;
}

CVQCADataWriteI& WriteStreamGUID(CVQCADataWriteI& out, const GUID& value)
{
    const auto bytes = qbwin::GuidToBytes(value);
    WriteExact(out, bytes.data(), static_cast<DWORD>(bytes.size()));
    return out;
}

CVQCADataWriteI& WriteStreamString(CVQCADataWriteI& out, std::wstring_view text)
{
    std::string utf8 = qbwin::WideToUtf8(text);
    // The terminator is added before the size is taken, so the count covers it: "A" goes out as 02
    // 00 00 00 41 00.
    utf8.push_back('\0');
    // A text whose UTF-8 form does not fit a signed 32-bit count could never be read back.
    if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<LONG>::max()))
        throw CVQBadArchiveError();
    WriteLE<DWORD>(out, static_cast<DWORD>(utf8.size()));
    WriteExact(out, utf8.data(), static_cast<DWORD>(utf8.size()));
    return out;
}

// Works in local strings and assigns text only at the end, so a throw leaves the caller's text as
// it was.
CVQCADataReadI& ReadStreamString(CVQCADataReadI& in, std::wstring& text)
{
    // Read as signed, so a count with the top bit set shows up as negative and is refused, in line
    // with the limit in WriteStreamString.
    const LONG count = ReadLE<LONG>(in);
    if (count < 0)
        throw CVQBadArchiveError();
    if (count == 0) {
        text.clear();
        return in;
    }
    std::string bytes;
    DWORD remaining = static_cast<DWORD>(count);
    // A count of 150000 is read as 65536, 65536 and 18928 bytes. The target address is taken after
    // resize, which may have moved the buffer.
    while (remaining > 0) {
        const DWORD chunk = std::min(remaining, kStringChunk);
        const std::size_t at = bytes.size();
        bytes.resize(at + chunk);
        ReadExact(in, bytes.data() + at, chunk);
        remaining -= chunk;
    }
    std::wstring wide = qbwin::Utf8ToWide(bytes);
    // The last character is the terminator; an earlier 0 ends the text too.
    if (wide.size() <= 1) {
        text.clear();
        return in;
    }
    wide.pop_back();
    // The bytes 61 00 62 00 decode to four characters; dropping the last and cutting at the
    // remaining 0 leaves "a".
    const auto zero = wide.find(L'\0');
    if (zero != std::wstring::npos)
        wide.resize(zero);
    text = std::move(wide);
    return in;
}

void WritePropValue(CVQCADataWriteI& out, const PropValue& value)
{
    if (const LONG* i = std::get_if<LONG>(&value)) {
        WriteLE<DWORD>(out, kPropTagInt);
        WriteLE<LONG>(out, *i);
    } else if (const bool* b = std::get_if<bool>(&value)) {
        WriteLE<DWORD>(out, kPropTagBool);
        WriteStreamByte(out, *b);
    } else {
        // Whatever is neither LONG nor bool is taken to be a string, and std::get throws for
        // another kind. A new kind needs its own branch here and a case in ReadPropValue.
        WriteLE<DWORD>(out, kPropTagString);
        WriteStreamString(out, std::get<std::wstring>(value));
    }
}

void ReadPropValue(CVQCADataReadI& in, DWORD tag, PropValue& value)
{
    switch (tag) {
    case kPropTagInt:
        value = ReadLE<LONG>(in);
        break;
    case kPropTagBool:
        value = ReadLE<BYTE>(in) != 0;
        break;
    case kPropTagString: {
        std::wstring text;
        ReadStreamString(in, text);
        value = std::move(text);
        break;
    }
    default:
        // The size of a value follows from its tag, so an unknown one can't be skipped to reach
        // the next entry.
        throw CVQBadArchiveError();
    }
}

void WritePropSet(CVQCADataWriteI& out, const CVQPropSetI& set)
{
    std::vector<PropID> ids;
    set.GetIDs(ids);
    WriteLE<DWORD>(out, static_cast<DWORD>(ids.size()));
    for (const PropID id : ids) {
        PropValue value;
        set.GetValue(id, value);
        WriteLE<DWORD>(out, id);
        WritePropValue(out, value);
    }
}

void ReadPropSet(CVQCADataReadI& in, CVQPropSetI& set)
{
    const LONG count = ReadLE<LONG>(in);
    // Entries go into the set as they are read, so a throw halfway leaves the earlier ones set.
    for (LONG i = 0; i < count; ++i) {
        const PropID id = ReadLE<DWORD>(in);
        const DWORD tag = ReadLE<DWORD>(in);
        PropValue value;
        ReadPropValue(in, tag, value);
        set.SetValue(id, value);
    }
}

void SaveBufSerializable(const CVQBufSerializable& record, std::vector<BYTE>& buffer, std::size_t& size)
{
    SBufInfo info;
    record.GetBufInfo(info);
    // Two 32-bit header fields precede the data: a length of 5 makes a buffer of 13 bytes.
    const std::size_t total = static_cast<std::size_t>(info.length) + 8;
    buffer.assign(total, 0);
    PutLE32(buffer.data(), static_cast<DWORD>(info.code));
    PutLE32(buffer.data() + 4, info.length);
    record.SaveToBuf(info.length ? buffer.data() + 8 : nullptr);
    size = total;
}

bool LoadBufSerializable(CVQBufSerializable& record, const BYTE* buffer, std::size_t size)
{
    if (!buffer || size < 8)
        return false;
    SBufInfo info;
    info.code = static_cast<LONG>(GetLE32(buffer));
    info.length = GetLE32(buffer + 4);
    // Subtracting can't wrap after the check above, while adding 8 to a large length could. Spare
    // bytes at the end are accepted: with size 20 and length 10, the last two are ignored.
    if (info.length > size - 8)
        return false;
    return record.LoadFromBuf(&info, info.length ? buffer + 8 : nullptr);
}
