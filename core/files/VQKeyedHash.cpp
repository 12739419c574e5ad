/*
 * Computes BLAKE2b digests, with or without a key, over data that may arrive in pieces. The
 * constructor mixes the key and digest lengths into the state and queues the key as a first block;
 * Update compresses full blocks but holds back the latest one; Final pads that block, compresses
 * it as the last and writes the digest. Final changes the state without resetting it, so an object
 * serves for one digest.
 */
#include "core/files/VQKeyedHash.h"

#include "core/errors/VQError.h"

#include <cstring>

namespace {

constexpr std::uint64_t kBlakeIV[8] = {0x6a09e667f3bcc908ull, 0xbb67ae8584caa73bull, 0x3c6ef372fe94f82bull,
                                       0xa54ff53a5f1d36f1ull, 0x510e527fade682d1ull, 0x9b05688c2b3e6c1full,
                                       0x1f83d9abfb41bd6bull, 0x5be0cd19137e2179ull};

constexpr std::uint8_t kBlakeSigma[10][16] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {14, 10, 4, 8, 9, 15, 13, 6, 1, 12, 0, 2, 11, 7, 5, 3},
    {11, 8, 12, 0, 5, 2, 15, 13, 10, 14, 3, 6, 7, 1, 9, 4}, {7, 9, 3, 1, 13, 12, 11, 14, 2, 6, 5, 10, 4, 0, 15, 8},
    {9, 0, 5, 7, 2, 4, 10, 15, 14, 1, 11, 12, 6, 8, 3, 13}, {2, 12, 6, 10, 0, 11, 8, 3, 4, 13, 7, 5, 15, 14, 1, 9},
    {12, 5, 1, 15, 14, 13, 4, 10, 0, 7, 6, 3, 9, 2, 8, 11}, {13, 11, 7, 14, 12, 1, 3, 9, 5, 0, 15, 4, 8, 6, 2, 10},
    {6, 15, 14, 9, 11, 3, 0, 8, 12, 2, 13, 7, 1, 4, 10, 5}, {10, 2, 8, 4, 7, 6, 1, 5, 15, 11, 9, 14, 3, 12, 13, 0},
};

// Needs bits from 1 to 63, because a shift by 64 is undefined.
constexpr std::uint64_t RotateRight(std::uint64_t value, unsigned bits)
{
    return (value >> bits) | (value << (64 - bits));
}

// Gives the same value on any host byte order: bytes 01 02 followed by six zeros load as 0x0201.
std::uint64_t LoadLittle64(const BYTE* at)
{
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | at[i];
    return value;
}

} // namespace

CKeyedHash::CKeyedHash(std::span<const BYTE> key, std::size_t digestBytes) : m_digestBytes(digestBytes)
{
    // Final takes digest bytes from eight 64-bit words, so 64 is the most it can give.
    VQVerify(key.size() <= kMaxKeyBytes && digestBytes >= 1 && digestBytes <= 64);
    for (std::size_t i = 0; i < 8; ++i)
        m_state[i] = kBlakeIV[i];
    // Different key or digest lengths start from different states: a 32-byte key with a 32-byte
    // digest XORs in 0x01012020.
    m_state[0] ^= 0x01010000ull ^ (static_cast<std::uint64_t>(key.size()) << 8) ^ digestBytes;
    if (!key.empty()) {
        // The key is the first block of its own, padded with zeros.
        std::array<BYTE, 128> block{};
        std::memcpy(block.data(), key.data(), key.size());
        Update(block.data(), block.size());
    }
}

void CKeyedHash::Compress(const BYTE* block, bool last)
{
    std::uint64_t m[16];
    for (std::size_t i = 0; i < 16; ++i)
        m[i] = LoadLittle64(block + 8 * i);
    std::uint64_t v[16];
    for (std::size_t i = 0; i < 8; ++i) {
        v[i] = m_state[i];
        v[i + 8] = kBlakeIV[i];
    }
    // The byte count makes equal blocks at different offsets compress differently, so callers must
    // raise it before the call.
    v[12] ^= m_countLow;
    v[13] ^= m_countHigh;
    if (last)
        v[14] = ~v[14];
    const auto mix = [&v](int a, int b, int c, int d, std::uint64_t x, std::uint64_t y) {
        v[a] = v[a] + v[b] + x;
        v[d] = RotateRight(v[d] ^ v[a], 32);
        v[c] = v[c] + v[d];
        v[b] = RotateRight(v[b] ^ v[c], 24);
        v[a] = v[a] + v[b] + y;
        v[d] = RotateRight(v[d] ^ v[a], 16);
        v[c] = v[c] + v[d];
        v[b] = RotateRight(v[b] ^ v[c], 63);
    };
    for (int round = 0; round < 12; ++round) {
        // Twelve rounds use ten rows; rounds 10 and 11 take rows 0 and 1 again.
        const std::uint8_t* s = kBlakeSigma[round % 10];
        mix(0, 4, 8, 12, m[s[0]], m[s[1]]);
        mix(1, 5, 9, 13, m[s[2]], m[s[3]]);
        mix(2, 6, 10, 14, m[s[4]], m[s[5]]);
        mix(3, 7, 11, 15, m[s[6]], m[s[7]]);
        // The four calls above mix the columns of the 4x4 state, these four its diagonals.
        mix(0, 5, 10, 15, m[s[8]], m[s[9]]);
        mix(1, 6, 11, 12, m[s[10]], m[s[11]]);
        mix(2, 7, 8, 13, m[s[12]], m[s[13]]);
        mix(3, 4, 9, 14, m[s[14]], m[s[15]]);
    }
    for (std::size_t i = 0; i < 8; ++i)
        m_state[i] ^= v[i] ^ v[i + 8];
}

void CKeyedHash::Update(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const BYTE*>(data);
    while (size > 0) {
        // A full buffer is compressed only once more bytes follow: the last block is
        // compressed by Final, marked as the last.
        if (m_buffered == m_buffer.size()) {
            m_countLow += m_buffer.size();
            // A sum smaller than what was added means the low word wrapped, so it carries.
            if (m_countLow < m_buffer.size())
                ++m_countHigh;
            Compress(m_buffer.data(), false);
            m_buffered = 0;
        }
        if (m_buffered == 0) {
            // Strictly greater, so a block that may be the last stays buffered: with an empty
            // buffer, 300 bytes compress two blocks and keep 44, while 256 compress one and keep
            // 128.
            while (size > m_buffer.size()) {
                m_countLow += m_buffer.size();
                if (m_countLow < m_buffer.size())
                    ++m_countHigh;
                Compress(bytes, false);
                bytes += m_buffer.size();
                size -= m_buffer.size();
            }
        }
        const std::size_t take = std::min(size, m_buffer.size() - m_buffered);
        std::memcpy(m_buffer.data() + m_buffered, bytes, take);
        m_buffered += take;
        bytes += take;
        size -= take;
    }
}

void CKeyedHash::Final(BYTE* out)
{
    // Only real bytes are counted, not the zero padding below.
    m_countLow += m_buffered;
    if (m_countLow < m_buffered)
        ++m_countHigh;
    std::memset(m_buffer.data() + m_buffered, 0, m_buffer.size() - m_buffered);
    Compress(m_buffer.data(), true);
    // Writes each state word lowest byte first; out must have room for m_digestBytes bytes.
    for (std::size_t i = 0; i < m_digestBytes; ++i)
        out[i] = static_cast<BYTE>(m_state[i / 8] >> (8 * (i % 8)));
}

CKeyedHash::Digest KeyedDigest(std::span<const BYTE> key, const void* data, std::size_t size)
{
    CKeyedHash hash(key);
    hash.Update(data, size);
    CKeyedHash::Digest digest{};
    hash.Final(digest.data());
    return digest;
}

bool DigestsEqual(std::span<const BYTE> a, std::span<const BYTE> b)
{
    if (a.size() != b.size())
        return false;
    // Differences are gathered without an early exit, so the time taken does not tell where the
    // first unequal byte is.
    BYTE difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<BYTE>(a[i] ^ b[i]);
    return difference == 0;
}
