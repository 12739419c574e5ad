/*
 * Lets a target parse fuzz bytes through the archive interface, collect what the program writes
 * back and parse that again. The reader borrows its bytes, so they must outlive it.
 */
#pragma once
// The typed archive's raw input over a byte span and its raw output into a byte vector.

#include "core/archive/CVQCADataReadI.h"
#include "core/archive/CVQCADataWriteI.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace qbfuzz {

class CSpanRead : public CVQCADataReadI {
public:
    CSpanRead(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool Read(void* buffer, DWORD count, DWORD* read) override
    {
        const std::size_t n = std::min<std::size_t>(count, m_size - m_pos);
        if (n)
            std::memcpy(buffer, m_data + m_pos, n);
        m_pos += n;
        *read = static_cast<DWORD>(n);
        // A short read succeeds with the smaller count in *read; only asking for bytes when none
        // are left fails.
        return n > 0 || count == 0;
    }
    std::size_t Position() const { return m_pos; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

class CVectorWrite : public CVQCADataWriteI {
public:
    bool Write(const void* buffer, DWORD count) override
    {
        const auto* p = static_cast<const std::uint8_t*>(buffer);
        bytes.insert(bytes.end(), p, p + count);
        return true;
    }
    std::vector<std::uint8_t> bytes;
};

} // namespace qbfuzz
