/*
 * Forwards line reads to a shared text-file reader, whose result codes reach the caller unchanged.
 */
#include "core/textfiles/CVQStringsFileTxtReadImpl.h"

#include "core/errors/VQError.h"

CVQStringsFileTxtReadImpl::CVQStringsFileTxtReadImpl(std::shared_ptr<CTextFileRead> reader)
    : m_reader(std::move(reader))
{
    VQVerifyNotNull(m_reader);
}

HRESULT CVQStringsFileTxtReadImpl::ReadLine(std::wstring& line)
{
    return m_reader->ReadLine(line);
}
