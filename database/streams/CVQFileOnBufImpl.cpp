/*
 * Serves a caller's memory block as a file: Seek sets m_position, and Read copies from there and
 * moves it on.
 */
#include "database/streams/CVQFileOnBufImpl.h"

#include <algorithm>
#include <cstring>
#include <limits>

// A null buffer counts as size 0, so Read ends before it could touch it.
CVQFileOnBufImpl::CVQFileOnBufImpl(const void* buffer, ULONGLONG size)
    : m_buffer(static_cast<const BYTE*>(buffer)), m_size(buffer ? size : 0)
{
}

HRESULT CVQFileOnBufImpl::Read(void* buffer, DWORD count, DWORD* read)
{
    if (read)
        *read = 0;
    // Must come before the subtraction below, which would wrap for a position past the end.
    if (m_position >= m_size)
        return STRSAFE_E_END_OF_FILE;
    if (!buffer && count)
        return E_POINTER;
    // With size 10, position 8 and count 5, n is 2 and the answer is S_OK; the next read reports
    // the end.
    const DWORD n = static_cast<DWORD>(std::min<ULONGLONG>(count, m_size - m_position));
    if (n)
        std::memcpy(buffer, m_buffer + m_position, n);
    m_position += n;
    if (read)
        *read = n;
    return S_OK;
}

HRESULT CVQFileOnBufImpl::Write(const void*, DWORD, DWORD* written)
{
    if (written)
        *written = 0;
    return E_NOTIMPL;
}

HRESULT CVQFileOnBufImpl::Seek(LONGLONG offset, DWORD origin)
{
    ULONGLONG base = 0;
    if (origin == FILE_CURRENT)
        base = m_position;
    else if (origin != FILE_BEGIN)
        return STRSAFE_E_END_OF_FILE;
    // Positions are kept unsigned: one below 0 would wrap to a huge value, or worse, be
    // added to the buffer address.
    if (offset < 0 && static_cast<ULONGLONG>(-(offset + 1)) + 1 > base)
        return E_INVALIDARG;
    // A negative offset relies on unsigned wrap-around: base 10 and offset -3 give 7.
    const ULONGLONG target = base + static_cast<ULONGLONG>(offset);
    if (offset > 0 && target < base)
        return E_INVALIDARG;
    // GetPosition answers a signed value, which could not hold more.
    if (target > static_cast<ULONGLONG>(std::numeric_limits<LONGLONG>::max()))
        return E_INVALIDARG;
    m_position = target;
    return S_OK;
}

HRESULT CVQFileOnBufImpl::GetPosition(LONGLONG& position)
{
    position = static_cast<LONGLONG>(m_position);
    return S_OK;
}

HRESULT CVQFileOnBufImpl::GetSize(LONGLONG& size)
{
    size = static_cast<LONGLONG>(m_size);
    return S_OK;
}
