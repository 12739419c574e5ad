/*
 * Passes each call on to a text reader or writer, which the Ensure methods create when first
 * needed. Both work on the same file object, so reading and writing move one shared position.
 */
#include "core/textfiles/CVQStringsFileFileImpl.h"

#include "core/errors/VQError.h"

CVQStringsFileFileImpl::CVQStringsFileFileImpl(std::shared_ptr<CVQFileI> file, LONG encoding)
    : m_file(std::move(file)), m_encoding(encoding)
{
}

HRESULT CVQStringsFileFileImpl::EnsureReader()
{
    if (m_reader)
        return S_OK;
    try {
        // Building the reader already reads the file to find its encoding and may throw. m_reader
        // is assigned last, so after a failure it stays null and the next call tries again.
        m_reader = std::make_shared<CVQStringsFileTxtReadImpl>(std::make_shared<CTextFileRead>(m_file));
        return S_OK;
    } catch (const CVQError& e) {
        CVQErrorGlobal::Store(e);
        return e.GetCode();
    }
}

HRESULT CVQStringsFileFileImpl::EnsureWriter()
{
    if (m_writer)
        return S_OK;
    try {
        // m_encoding matters only here; the reader detects its own.
        m_writer = std::make_shared<CVQStringsFileTxtWriteImpl>(std::make_shared<CTextFileWrite>(m_file, m_encoding));
        return S_OK;
    } catch (const CVQError& e) {
        CVQErrorGlobal::Store(e);
        return e.GetCode();
    }
}

HRESULT CVQStringsFileFileImpl::ReadLine(std::wstring& line)
{
    const HRESULT hr = EnsureReader();
    return FAILED(hr) ? hr : m_reader->ReadLine(line);
}

HRESULT CVQStringsFileFileImpl::Reset()
{
    const HRESULT hr = EnsureReader();
    return FAILED(hr) ? hr : m_reader->Reset();
}

HRESULT CVQStringsFileFileImpl::Write(const std::wstring& text)
{
    const HRESULT hr = EnsureWriter();
    return FAILED(hr) ? hr : m_writer->Write(text);
}

HRESULT CVQStringsFileFileImpl::WriteLine(const std::wstring& text)
{
    const HRESULT hr = EnsureWriter();
    return FAILED(hr) ? hr : m_writer->WriteLine(text);
}

HRESULT CVQStringsFileFileImpl::WriteEndOfLine()
{
    const HRESULT hr = EnsureWriter();
    return FAILED(hr) ? hr : m_writer->WriteEndOfLine();
}

HRESULT CVQStringsFileFileImpl::Close()
{
    // A Close with no write before it still creates the writer, and with it the encoding's
    // byte-order mark.
    const HRESULT hr = EnsureWriter();
    return FAILED(hr) ? hr : m_writer->Close();
}
