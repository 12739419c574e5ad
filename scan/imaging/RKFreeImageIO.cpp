/*
 * Lets FreeImage read and write through a CVQFileI, and reads picture sizes from headers alone.
 * The callbacks turn the file's HRESULT answers into the item counts, positions and -1 that the
 * library's C-style contract expects. The header readers use the callback record they are given
 * instead of touching the file, and start at the handle's current position. Each picks out its
 * fields and ends in Store, which admits only values that fit the WORD fields. The entry point
 * chooses the reader by format and copies the result out only on success.
 */
#include "scan/imaging/internal/RKFreeImageIO.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

// The cast is right only for a handle made from a CVQFileI pointer, as ToHandle does; the address
// of a derived object passed directly may differ.
CVQFileI* FileOf(fi_handle handle) { return static_cast<CVQFileI*>(handle); }

unsigned DLL_CALLCONV ReadProc(void* buffer, unsigned size, unsigned count, fi_handle handle)
{
    const std::uint64_t wanted = std::uint64_t{size} * count;
    // A zero size must stop here because the return value divides by it. The upper bound keeps the
    // casts to DWORD lossless.
    if (size == 0 || wanted == 0 || wanted > UINT32_MAX)
        return 0;
    auto* out = static_cast<BYTE*>(buffer);
    std::uint64_t done = 0;
    // A file may deliver less than asked before its end; keep reading until it has nothing more.
    while (done < wanted) {
        DWORD got = 0;
        // A failed read ends the loop like the end of the file: the bytes that arrived before it
        // still count.
        if (FAILED(FileOf(handle)->Read(out + done, static_cast<DWORD>(wanted - done), &got)) || got == 0)
            break;
        done += got;
    }
    // Whole items only, as fread counts them: with size 4 and count 3, 10 bytes read give 2.
    return static_cast<unsigned>(done / size);
}

unsigned DLL_CALLCONV WriteProc(void* buffer, unsigned size, unsigned count, fi_handle handle)
{
    const std::uint64_t wanted = std::uint64_t{size} * count;
    if (wanted > UINT32_MAX)
        return 0;
    DWORD written = 0;
    // All or nothing: a short write answers 0 items even though some bytes may have reached the
    // file.
    if (FAILED(FileOf(handle)->Write(buffer, static_cast<DWORD>(wanted), &written)) || written != wanted)
        return 0;
    return count;
}

// Offsets and positions are 32-bit in the library's contract: anything past 2 GiB fails
// instead of wrapping around.
int DLL_CALLCONV SeekProc(fi_handle handle, long offset, int origin)
{
    // SEEK_SET, SEEK_CUR and SEEK_END are 0, 1 and 2, and the number goes to the file unchanged.
    if (origin < 0 || origin > 2 || offset > INT32_MAX || offset < INT32_MIN)
        return -1;
    return SUCCEEDED(FileOf(handle)->Seek(offset, static_cast<DWORD>(origin))) ? 0 : -1;
}

long DLL_CALLCONV TellProc(fi_handle handle)
{
    LONGLONG position = 0;
    if (FAILED(FileOf(handle)->GetPosition(position)) || position < 0 || position > INT32_MAX)
        return -1;
    return static_cast<long>(position);
}

// One record serves all files because it holds no state: the file travels in the handle. The order
// is read, write, seek, tell.
FreeImageIO g_io{ReadProc, WriteProc, SeekProc, TellProc};

// Reads exactly n bytes or fails.
bool ReadExact(FreeImageIO* io, fi_handle handle, void* buffer, unsigned n)
{
    // An item size of 1 makes the answer a byte count, so a short read shows.
    return io->read_proc(buffer, 1, n, handle) == n;
}

unsigned Be16(const BYTE* p) { return (unsigned{p[0]} << 8) | p[1]; }
// Each byte is widened before its shift: promoted to int only, a byte of 0x80 or more shifted by
// 24 would reach the sign bit.
std::uint32_t Be32(const BYTE* p) { return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3]; }
unsigned Le16(const BYTE* p) { return unsigned{p[0]} | (unsigned{p[1]} << 8); }
std::uint32_t Le32(const BYTE* p) { return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24); }

// The parameters are 64-bit so that an unsigned PNG side of 0xFFFFFFFF arrives as a large number
// and not as -1. Without the upper bound a side of 65536 would be stored as 0. info stays
// unchanged on refusal.
bool Store(RKFreeImage::SBasicBitmapInfo* info, std::int64_t width, std::int64_t height, std::int64_t bpp)
{
    if (width <= 0 || height <= 0 || bpp <= 0 || width > 0xFFFF || height > 0xFFFF || bpp > 0xFFFF)
        return false;
    info->width = static_cast<WORD>(width);
    info->height = static_cast<WORD>(height);
    info->bpp = static_cast<WORD>(bpp);
    return true;
}

bool ReadPngHeader(FreeImageIO* io, fi_handle h, RKFreeImage::SBasicBitmapInfo* info)
{
    static const BYTE kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Signature, then chunk length and type, then the IHDR data: width is at 16, height at 20,
    // depth at 24 and colour type at 25.
    BYTE b[8 + 8 + 13];
    if (!ReadExact(io, h, b, sizeof b) || std::memcmp(b, kSignature, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0)
        return false;
    const BYTE depth = b[24];
    int channels = 0;
    switch (b[25]) {
    case 0: channels = 1; break; // grey
    case 2: channels = 3; break; // RGB
    case 3: channels = 1; break; // palette
    case 4: channels = 2; break; // grey and alpha
    case 6: channels = 4; break; // RGBA
    default: return false;
    }
    // Depth counts bits per channel: 8-bit RGBA gives 32, a 4-bit palette picture 4.
    return Store(info, Be32(b + 16), Be32(b + 20), std::int64_t{depth} * channels);
}

bool ReadBmpHeader(FreeImageIO* io, fi_handle h, RKFreeImage::SBasicBitmapInfo* info)
{
    BYTE b[14 + 16];
    // Only the file header and the info header's size field are read first, because that size
    // decides how much follows: 8 more bytes for the core header, 12 for the others.
    if (!ReadExact(io, h, b, 14 + 4) || b[0] != 'B' || b[1] != 'M')
        return false;
    const std::uint32_t headerSize = Le32(b + 14);
    if (headerSize == 12) { // the old core header: 16-bit sides
        if (!ReadExact(io, h, b + 18, 8))
            return false;
        return Store(info, Le16(b + 18), Le16(b + 20), Le16(b + 24));
    }
    // Longer headers, such as version 5 with 124 bytes, begin with the same fields as the 40-byte
    // one and are read alike.
    if (headerSize < 40 || !ReadExact(io, h, b + 18, 12))
        return false;
    const auto height = static_cast<std::int32_t>(Le32(b + 22)); // negative: rows top-down
    // The sign is dropped in 64 bits because -INT32_MIN does not fit in 32: -480 becomes 480, and
    // -2147483648 becomes a value Store refuses. A negative width is refused too.
    return Store(info, static_cast<std::int32_t>(Le32(b + 18)), height < 0 ? -std::int64_t{height} : height,
                 Le16(b + 28));
}

bool ReadGifHeader(FreeImageIO* io, fi_handle h, RKFreeImage::SBasicBitmapInfo* info)
{
    BYTE b[13];
    if (!ReadExact(io, h, b, sizeof b) || (std::memcmp(b, "GIF87a", 6) != 0 && std::memcmp(b, "GIF89a", 6) != 0))
        return false;
    // The library decodes every GIF to 8-bit palette pixels.
    return Store(info, Le16(b + 6), Le16(b + 8), 8);
}

bool ReadJpegHeader(FreeImageIO* io, fi_handle h, RKFreeImage::SBasicBitmapInfo* info)
{
    BYTE b[8];
    if (!ReadExact(io, h, b, 2) || b[0] != 0xFF || b[1] != 0xD8)
        return false;
    // Walk the marker segments up to the frame header. Each step moves forward by at least
    // two bytes, so a hostile file ends at its end; the cap bounds files of endless padding.
    for (int steps = 0; steps < 1 << 20; ++steps) {
        if (!ReadExact(io, h, b, 1))
            return false;
        if (b[0] != 0xFF)
            continue; // stray byte between segments
        // Fill bytes of 0xFF may stand before the marker code; starting from 0xFF makes the loop
        // read at least once.
        BYTE marker = 0xFF;
        while (marker == 0xFF)
            if (!ReadExact(io, h, &marker, 1))
                return false;
        // Reading a length after one of these would take the next marker's bytes for it.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a length
        if (marker == 0xD9 || marker == 0xDA)
            return false; // image end or scan data before any frame header
        if (!ReadExact(io, h, b, 2))
            return false;
        const unsigned length = Be16(b);
        // The length counts its own two bytes; a smaller value would make the unsigned length - 2
        // below wrap around.
        if (length < 2)
            return false;
        // C4, C8 and CC lie in the range of the frame headers but do not start a frame.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Two length bytes and the six read here: precision, height, width, component count.
            // Height comes before width; precision 8 with 3 components gives 24.
            if (length < 8 || !ReadExact(io, h, b, 6))
                return false;
            return Store(info, Be16(b + 3), Be16(b + 1), std::int64_t{b[0]} * b[5]);
        }
        if (io->seek_proc(h, static_cast<long>(length - 2), SEEK_CUR) != 0)
            return false;
    }
    return false;
}

// One "#define <name> <decimal>" line: its name and value; false for any other line or a
// value of more than seven digits.
bool ParseDefine(std::string_view line, std::string_view& name, std::int64_t& value)
{
    // The carriage return counts as a blank so that lines ending in CR LF parse. Both helpers
    // consume line, which is this function's own copy.
    const auto skipBlanks = [&line] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t' || line.front() == '\r'))
            line.remove_prefix(1);
    };
    const auto token = [&line] {
        std::size_t n = 0;
        while (n < line.size() && line[n] != ' ' && line[n] != '\t' && line[n] != '\r')
            ++n;
        const std::string_view t = line.substr(0, n);
        line.remove_prefix(n);
        return t;
    };
    skipBlanks();
    if (token() != "#define")
        return false;
    skipBlanks();
    name = token();
    skipBlanks();
    const std::string_view digits = token();
    // Seven digits keep the sum at 9999999 or less; Store applies the real limit. name is already
    // set when this fails, so it means something only after true.
    if (digits.empty() || digits.size() > 7)
        return false;
    value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// An X bitmap is C source: "#define <name>_width 16" and "#define <name>_height 16" before
// the array of its bits; one bit per pixel. Only the head of the text is read.
bool ReadXbmHeader(FreeImageIO* io, fi_handle h, RKFreeImage::SBasicBitmapInfo* info)
{
    constexpr unsigned kHeadBytes = 4096;
    char head[kHeadBytes];
    // A short read is normal here, since the whole file may be smaller. The view takes its length
    // from got because the buffer has no terminator.
    const unsigned got = io->read_proc(head, 1, kHeadBytes, h);
    std::string_view rest(head, got);
    std::int64_t width = -1;
    std::int64_t height = -1;
    while (!rest.empty()) {
        // Both min calls serve a last line without a newline: "ab\ncd" yields "ab", then "cd",
        // then ends.
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (line.find('{') != std::string_view::npos)
            break; // the bits begin
        std::string_view name;
        std::int64_t value = 0;
        if (!ParseDefine(line, name, value))
            continue;
        if (name == "width" || name.ends_with("_width"))
            width = value;
        else if (name == "height" || name.ends_with("_height"))
            height = value;
    }
    // A side still at -1 had no define; when one is repeated, the last counts.
    return width > 0 && height > 0 && Store(info, width, height, 1);
}

} // namespace

FreeImageIO* RKFreeImage::GetFileIO() { return &g_io; }

bool RKFreeImage_IsBasicBitmapInfoSupported(FREE_IMAGE_FORMAT format)
{
    // Keep this list in step with the switch in RKFreeImage_LoadBasicImageInfoFromHandle.
    return format == FIF_PNG || format == FIF_JPEG || format == FIF_BMP || format == FIF_GIF || format == FIF_XBM;
}

HRESULT RKFreeImage_LoadBasicImageInfoFromHandle(FREE_IMAGE_FORMAT format, FreeImageIO* io, fi_handle handle,
                                                 RKFreeImage::SBasicBitmapInfo* info)
{
    if (io == nullptr || info == nullptr)
        return E_INVALIDARG;
    // Read into a local so that info keeps its old values on failure. The handle is left wherever
    // the reader stopped, so a caller that goes on to decode must seek back.
    RKFreeImage::SBasicBitmapInfo read;
    bool ok = false;
    switch (format) {
    case FIF_PNG: ok = ReadPngHeader(io, handle, &read); break;
    case FIF_JPEG: ok = ReadJpegHeader(io, handle, &read); break;
    case FIF_BMP: ok = ReadBmpHeader(io, handle, &read); break;
    case FIF_GIF: ok = ReadGifHeader(io, handle, &read); break;
    case FIF_XBM: ok = ReadXbmHeader(io, handle, &read); break;
    default: break;
    }
    if (!ok)
        return E_FAIL;
    *info = read;
    return S_OK;
}
