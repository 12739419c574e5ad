/*
 * Compares, prints, parses, creates and hashes GUIDs. GuidToBytes and GuidFromBytes set the byte
 * order by shifts, whatever the machine's own order, and CreateGuid and GuidHash build on them.
 * The text writes each field with its high digit first, while the bytes hold the first three
 * fields low byte first.
 */
#include "platform/win/Guid.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <random>
#include <sys/random.h>

bool operator==(const GUID& a, const GUID& b)
{
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, 8) == 0;
}

// Orders the first three fields as numbers and the rest as unsigned bytes, in agreement with ==.
// This is not the order of the GuidToBytes form: Data1 0x100 sorts after 0x01 here, though its
// first byte is 00.
bool operator<(const GUID& a, const GUID& b)
{
    if (a.Data1 != b.Data1) return a.Data1 < b.Data1;
    if (a.Data2 != b.Data2) return a.Data2 < b.Data2;
    if (a.Data3 != b.Data3) return a.Data3 < b.Data3;
    return std::memcmp(a.Data4, b.Data4, 8) < 0;
}

namespace qbwin {

namespace {

int HexValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// Does no range check: pos + digits must lie within t, which GuidFromString ensures by testing the
// length first. "1F" gives 1, then 1 * 16 + 15 = 31.
bool ParseHex(std::wstring_view t, std::size_t pos, std::size_t digits, std::uint64_t& out)
{
    out = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const int v = HexValue(t[pos + i]);
        if (v < 0)
            return false;
        out = (out << 4) | static_cast<unsigned>(v);
    }
    return true;
}

} // namespace

std::wstring GuidToString(const GUID& g)
{
    // The text takes 38 characters and a terminator, 39 of the 40 places.
    wchar_t buf[40];
    std::swprintf(buf, 40, L"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                  g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return buf;
}

std::optional<GUID> GuidFromString(std::wstring_view t)
{
    // The length test must come first, as the fixed indexes after it rely on it.
    if (t.size() != 38 || t[0] != L'{' || t[37] != L'}' || t[9] != L'-' || t[14] != L'-' || t[19] != L'-' ||
        t[24] != L'-')
        return std::nullopt;
    GUID g;
    std::uint64_t v;
    if (!ParseHex(t, 1, 8, v)) return std::nullopt;
    g.Data1 = static_cast<DWORD>(v);
    if (!ParseHex(t, 10, 4, v)) return std::nullopt;
    g.Data2 = static_cast<WORD>(v);
    if (!ParseHex(t, 15, 4, v)) return std::nullopt;
    g.Data3 = static_cast<WORD>(v);
    // Where each two-digit byte starts; the step from 22 to 25 passes over the dash at 24.
    const std::size_t pos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!ParseHex(t, pos[i], 2, v)) return std::nullopt;
        g.Data4[i] = static_cast<BYTE>(v);
    }
    return g;
}

GUID CreateGuid()
{
    // Catalogue files are told apart by their GUID: take all 122 random bits from the
    // kernel, not from a generator whose whole state came from one 32-bit seed.
    BYTE bytes[16];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        // getrandom may deliver fewer bytes than asked or be interrupted; the loop then asks for
        // the remainder.
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n > 0)
            got += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EINTR)
            break;
    }
    // Even if some kernel bytes arrived, all 16 are drawn anew here.
    if (got < sizeof bytes) {
        // No kernel source (very old kernel or a seccomp jail): a generator seeded
        // with as much as random_device gives.
        static std::mutex mutex;
        static std::mt19937_64 engine = [] {
            std::random_device device;
            std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
            return std::mt19937_64(seed);
        }();
        // The engine is seeded once and shared by all threads; drawing changes its state, hence
        // the lock.
        std::lock_guard lock(mutex);
        for (BYTE& b : bytes)
            b = static_cast<BYTE>(engine());
    }
    GUID g = GuidFromBytes(bytes);
    // Sets the version, 4, in the top four bits of Data3 and the variant, binary 10, in the top
    // two of Data4[0]: 0xABCD becomes 0x4BCD and 0xFF becomes 0xBF. These six fixed bits leave 122
    // random ones.
    g.Data3 = static_cast<WORD>((g.Data3 & 0x0FFF) | 0x4000);
    g.Data4[0] = static_cast<BYTE>((g.Data4[0] & 0x3F) | 0x80);
    return g;
}

std::array<BYTE, 16> GuidToBytes(const GUID& g)
{
    std::array<BYTE, 16> b{};
    // Low byte first: Data1 0x34E57C71 is stored as 71 7C E5 34.
    b[0] = static_cast<BYTE>(g.Data1);
    b[1] = static_cast<BYTE>(g.Data1 >> 8);
    b[2] = static_cast<BYTE>(g.Data1 >> 16);
    b[3] = static_cast<BYTE>(g.Data1 >> 24);
    b[4] = static_cast<BYTE>(g.Data2);
    b[5] = static_cast<BYTE>(g.Data2 >> 8);
    b[6] = static_cast<BYTE>(g.Data3);
    b[7] = static_cast<BYTE>(g.Data3 >> 8);
    std::memcpy(b.data() + 8, g.Data4, 8);
    return b;
}

GUID GuidFromBytes(const BYTE* b)
{
    GUID g;
    // Widened to DWORD before the shift: as an int, a top byte of 0x80 or more would run into the
    // sign bit.
    g.Data1 = static_cast<DWORD>(b[0]) | (static_cast<DWORD>(b[1]) << 8) | (static_cast<DWORD>(b[2]) << 16) |
              (static_cast<DWORD>(b[3]) << 24);
    g.Data2 = static_cast<WORD>(b[4] | (b[5] << 8));
    g.Data3 = static_cast<WORD>(b[6] | (b[7] << 8));
    std::memcpy(g.Data4, b + 8, 8);
    return g;
}

std::size_t GuidHash::operator()(const GUID& g) const noexcept
{
    std::uint64_t a, b;
    const auto bytes = GuidToBytes(g);
    std::memcpy(&a, bytes.data(), 8);
    std::memcpy(&b, bytes.data() + 8, 8);
    // The multiplication keeps the halves from cancelling out: with a plain XOR, every GUID with
    // two equal halves would give 0.
    return std::hash<std::uint64_t>{}(a ^ (b * 0x9E3779B97F4A7C15ull));
}

} // namespace qbwin
