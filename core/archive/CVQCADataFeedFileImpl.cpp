/*
 * Passes raw archive reads and writes to a shared file and reduces its HRESULTs to true or false.
 */
#include "core/archive/CVQCADataFeedFileImpl.h"

CVQCADataFeedFileImpl::CVQCADataFeedFileImpl(std::shared_ptr<CVQFileI> file) : m_file(std::move(file))
{
    VQVerifyNotNull(m_file);
}

bool CVQCADataFeedFileImpl::Read(void* buffer, DWORD count, DWORD* read)
{
    // Lets the caller pass null for read.
    DWORD local = 0;
    DWORD* out = read ? read : &local;
    *out = 0;
    return SUCCEEDED(m_file->Read(buffer, count, out));
}

bool CVQCADataFeedFileImpl::Write(const void* buffer, DWORD count)
{
    return SUCCEEDED(m_file->Write(buffer, count));
}
