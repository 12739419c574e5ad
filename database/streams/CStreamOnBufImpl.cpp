/*
 * Puts the stream interface over an in-memory file.
 */
#include "database/streams/CStreamOnBufImpl.h"

CStreamOnBufImpl::CStreamOnBufImpl(const void* buffer, ULONGLONG size) : m_file(buffer, size)
{
}

HRESULT CStreamOnBufImpl::Read(void* buffer, ULONG count, ULONG* read)
{
    if (read)
        *read = 0;
    if (!buffer)
        return E_INVALIDARG;
    // Answered before the file is asked, which at its end would report end of file.
    if (count == 0)
        return S_OK;
    return m_file.Read(buffer, count, read) == S_OK ? S_OK : S_FALSE;
}
