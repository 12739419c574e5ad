#pragma once
// A growable block of bytes. Copying copies the bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

class CVQMemBuffer {
public:
    CVQMemBuffer() = default;
    explicit CVQMemBuffer(std::size_t size) { Realloc(size); }

    // Resizes the block, keeping its bytes (new bytes are zero). Throws std::bad_alloc
    // when the block cannot be resized.
    void Realloc(std::size_t size) { m_bytes.resize(size); }
    std::size_t GetSize() const { return m_bytes.size(); }
    // Null when the size is 0.
    std::uint8_t* GetData() { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    const std::uint8_t* GetData() const { return m_bytes.empty() ? nullptr : m_bytes.data(); }

private:
    std::vector<std::uint8_t> m_bytes;
};
