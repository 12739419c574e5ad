/*
 * Passes stream reads on to a shared file and answers Stat from the file's size.
 */
#include "database/streams/CStreamOnVQFileImpl.h"

#include "core/errors/VQError.h"

CStreamOnVQFileImpl::CStreamOnVQFileImpl(std::shared_ptr<CVQFileI> file) : m_file(std::move(file))
{
    // Throws on a null file, so the methods below use m_file unchecked.
    VQVerifyNotNull(m_file);
}

HRESULT CStreamOnVQFileImpl::Read(void* buffer, ULONG count, ULONG* read)
{
    if (read)
        *read = 0;
    if (!buffer)
        return E_INVALIDARG;
    if (count == 0)
        return S_OK;
    // Callers of a stream may leave out the count; a disk file insists on one.
    DWORD local = 0;
    const HRESULT hr = m_file->Read(buffer, count, &local);
    // Copied on failure too: the caller sees whatever count the file reported.
    if (read)
        *read = local;
    return hr;
}

HRESULT CStreamOnVQFileImpl::Stat(ULONGLONG& size)
{
    LONGLONG fileSize = 0;
    const HRESULT hr = m_file->GetSize(fileSize);
    if (FAILED(hr))
        return hr;
    size = static_cast<ULONGLONG>(fileSize);
    return S_OK;
}
