#pragma once
// A keyed hash of bytes: BLAKE2b (RFC 7693) in its keyed mode, which is a message
// authentication code as it stands (no HMAC construction needed). Used where a checksum must
// vouch that this installation wrote the bytes: without the key, nobody can make a digest
// that verifies, however the bytes were made.

#include "platform/win/WinTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

class CKeyedHash {
public:
    static constexpr std::size_t kMaxKeyBytes = 64;
    static constexpr std::size_t kDigestBytes = 32;
    using Digest = std::array<BYTE, kDigestBytes>;

    // key: at most kMaxKeyBytes (more is refused as an internal error); empty gives the
    // unkeyed hash. digestBytes: 1 to 64 (the digest's length is part of the hash).
    explicit CKeyedHash(std::span<const BYTE> key, std::size_t digestBytes = kDigestBytes);

    void Update(const void* data, std::size_t size);
    // The digest's first digestBytes bytes into out (which holds at least that many). The
    // object is spent afterwards.
    void Final(BYTE* out);

private:
    void Compress(const BYTE* block, bool last);

    std::array<std::uint64_t, 8> m_state{};
    std::array<BYTE, 128> m_buffer{};
    std::size_t m_buffered = 0;
    std::uint64_t m_countLow = 0;
    std::uint64_t m_countHigh = 0;
    std::size_t m_digestBytes;
};

// The 32-byte keyed digest of one block of bytes.
CKeyedHash::Digest KeyedDigest(std::span<const BYTE> key, const void* data, std::size_t size);

// Compares two digests in a time that does not depend on where they differ.
bool DigestsEqual(std::span<const BYTE> a, std::span<const BYTE> b);
