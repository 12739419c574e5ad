/*
 * Forwards text, lines and line ends to a shared text-file writer and returns its result codes
 * unchanged.
 */
#include "core/textfiles/CVQStringsFileTxtWriteImpl.h"

#include "core/errors/VQError.h"

CVQStringsFileTxtWriteImpl::CVQStringsFileTxtWriteImpl(std::shared_ptr<CTextFileWrite> writer)
    : m_writer(std::move(writer))
{
    VQVerifyNotNull(m_writer);
}

HRESULT CVQStringsFileTxtWriteImpl::Write(const std::wstring& text)
{
    return m_writer->Write(text);
}

HRESULT CVQStringsFileTxtWriteImpl::WriteLine(const std::wstring& text)
{
    return m_writer->WriteLine(text);
}

HRESULT CVQStringsFileTxtWriteImpl::WriteEndOfLine()
{
    return m_writer->WriteEndOfLine();
}

HRESULT CVQStringsFileTxtWriteImpl::Close()
{
    // m_writer stays held afterwards; this reference goes only when the object is destroyed.
    return m_writer->Finish();
}
