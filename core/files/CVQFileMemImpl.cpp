#include "core/files/CVQFileMemImpl.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {
constexpr std::uint64_t kMaxSize = std::numeric_limits<DWORD>::max();
}

CVQFileMemImpl::CVQFileMemImpl(DWORD growStep) : m_growStep(growStep ? growStep : 1)
{
}

CVQFileMemImpl::~CVQFileMemImpl()
{
    if (m_ownsBlock)
        std::free(m_block);
}

bool CVQFileMemImpl::Grow(std::uint64_t needed)
{
    if (needed <= m_capacity)
        return true;
    // The size type must be able to address every byte of the block.
    if (needed > kMaxSize)
        return false;
    // Whole steps from the current capacity; a large block grows by at least a quarter of
    // itself, so that filling it byte range by byte range does not cost a copy per step.
    const std::uint64_t target = std::max<std::uint64_t>(needed, m_capacity + m_capacity / 4u);
    const std::uint64_t steps = (target - m_capacity + m_growStep - 1) / m_growStep;
    std::uint64_t capacity = m_capacity + steps * m_growStep;
    if (capacity > kMaxSize)
        capacity = kMaxSize;
    void* block = m_block ? std::realloc(m_block, capacity) : std::malloc(capacity);
    if (!block)
        return false;
    m_block = static_cast<BYTE*>(block);
    m_capacity = static_cast<DWORD>(capacity);
    return true;
}

void CVQFileMemImpl::ZeroGap(DWORD end)
{
    if (end > m_size)
        std::memset(m_block + m_size, 0, end - m_size);
}

HRESULT CVQFileMemImpl::Read(void* buffer, DWORD count, DWORD* read)
{
    if (read)
        *read = 0;
    if (count == 0)
        return S_OK;
    if (!buffer)
        return E_POINTER;
    if (m_size == 0 || m_position >= m_size)
        return STRSAFE_E_END_OF_FILE;
    const DWORD n = std::min(count, m_size - m_position);
    std::memcpy(buffer, m_block + m_position, n);
    m_position += n;
    if (read)
        *read = n;
    return S_OK;
}

HRESULT CVQFileMemImpl::Write(const void* buffer, DWORD count, DWORD* written)
{
    if (written)
        *written = 0;
    if (count == 0)
        return S_OK;
    if (!buffer)
        return E_POINTER;
    const std::uint64_t end = std::uint64_t(m_position) + count;
    if (!Grow(end))
        return E_OUTOFMEMORY;
    // A write beyond the end (after a seek) must not expose whatever the block held there.
    ZeroGap(m_position);
    std::memcpy(m_block + m_position, buffer, count);
    m_position = static_cast<DWORD>(end);
    if (m_position > m_size)
        m_size = m_position;
    if (written)
        *written = count;
    return S_OK;
}

HRESULT CVQFileMemImpl::Seek(LONGLONG offset, DWORD origin)
{
    LONGLONG base = 0;
    switch (origin) {
    case FILE_BEGIN:
        break;
    case FILE_CURRENT:
        base = m_position;
        break;
    case FILE_END:
        if (offset > 0)
            return E_FAIL;
        base = m_size;
        break;
    default:
        return E_FAIL;
    }
    // base is below 2^32, so only an offset near the type's limits can overflow.
    if (offset > std::numeric_limits<LONGLONG>::max() - base)
        return E_INVALIDARG;
    const LONGLONG target = base + offset;
    if (target < 0)
        return E_INVALIDARG;
    // The block grows when bytes are written there, not on the seek itself.
    if (static_cast<std::uint64_t>(target) > kMaxSize)
        return E_OUTOFMEMORY;
    m_position = static_cast<DWORD>(target);
    return S_OK;
}

HRESULT CVQFileMemImpl::GetPosition(LONGLONG& position)
{
    position = m_position;
    return S_OK;
}

HRESULT CVQFileMemImpl::GetSize(LONGLONG& size)
{
    size = m_size;
    return S_OK;
}

HRESULT CVQFileMemImpl::SetSize(LONGLONG newSize)
{
    if (newSize < 0)
        return E_INVALIDARG;
    if (static_cast<std::uint64_t>(newSize) > kMaxSize || !Grow(static_cast<std::uint64_t>(newSize)))
        return E_OUTOFMEMORY;
    const DWORD size = static_cast<DWORD>(newSize);
    ZeroGap(size);
    if (size < m_position)
        m_position = size;
    m_size = size;
    return S_OK;
}

HRESULT CVQFileMemImpl::LockRange(LONGLONG, LONGLONG)
{
    return E_FAIL;
}

HRESULT CVQFileMemImpl::UnlockRange(LONGLONG, LONGLONG)
{
    return E_FAIL;
}

HRESULT CVQFileMemImpl::Flush()
{
    return S_OK;
}

HRESULT CVQFileMemImpl::Close()
{
    if (m_ownsBlock)
        std::free(m_block);
    m_block = nullptr;
    m_position = m_capacity = m_size = 0;
    return S_OK;
}

void* CVQFileMemImpl::Detach()
{
    void* block = m_block;
    m_block = nullptr;
    m_position = m_capacity = m_size = 0;
    return block;
}
