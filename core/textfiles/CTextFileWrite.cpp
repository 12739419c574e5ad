/*
 * Encodes text into the block buffer, which goes to the file when more room is needed and on
 * Close, Finish or destruction. The mark and the encoded text both pass through PutBytes. Failures
 * are thrown as CVQError inside, and the public methods return them as codes. Since a successful
 * Write may have only filled the buffer, a caller learns of a failure in the last block from Close
 * or Finish.
 */
#include "core/textfiles/CTextFileWrite.h"

#include "core/errors/VQError.h"
#include "core/log/CRKLog.h"
#include "platform/win/StrConv.h"

#include <algorithm>
#include <cstring>

CTextFileWrite::CTextFileWrite(std::shared_ptr<CVQFileI> file, LONG encoding)
    : CTextFileBase(std::move(file), encoding)
{
    VQVerifyNotNull(m_file);
    // The base starts at -1, the reader's "nothing loaded". Here the index counts pending bytes,
    // and PutBytes needs it at 0 before the mark goes in.
    m_bufferIndex = 0;
    static const BYTE kUtf16BE[] = {0xFE, 0xFF};
    static const BYTE kUtf16LE[] = {0xFF, 0xFE};
    static const BYTE kUtf8[] = {0xEF, 0xBB, 0xBF};
    switch (m_encoding) {
    case TEXT_ENC_UTF16BE: PutBytes(kUtf16BE, sizeof(kUtf16BE)); break;
    case TEXT_ENC_UTF16LE: PutBytes(kUtf16LE, sizeof(kUtf16LE)); break;
    case TEXT_ENC_UTF8: PutBytes(kUtf8, sizeof(kUtf8)); break;
    default: break;
    }
}

CTextFileWrite::~CTextFileWrite()
{
    // An exception leaving a destructor would end the program.
    try {
        FlushBuffer();
    } catch (const CVQError& e) {
        // A writer let go without Close: the text it still held is lost, and the log says so.
        CRKLog::Instance().LogVQError(L"CTextFileWrite::~CTextFileWrite", e);
    }
}

void CTextFileWrite::FlushBuffer()
{
    if (m_bufferIndex <= 0)
        return;
    const DWORD count = static_cast<DWORD>(m_bufferIndex);
    // Cleared before the write, so a block that fails is not sent again by a later call or the
    // destructor.
    m_bufferIndex = 0;
    const HRESULT hr = m_file->Write(m_buffer.data(), count);
    if (FAILED(hr))
        ThrowFileError(hr);
}

void CTextFileWrite::PutBytes(const BYTE* bytes, std::size_t count)
{
    while (count > 0) {
        // Flushed only when another byte needs room, so an exactly full buffer stays pending. With
        // the index at 16380, 10 bytes go in as 4, a flush, then 6.
        if (static_cast<std::size_t>(m_bufferIndex) == kBufferSize)
            FlushBuffer();
        const std::size_t n = std::min(count, kBufferSize - static_cast<std::size_t>(m_bufferIndex));
        std::memcpy(m_buffer.data() + m_bufferIndex, bytes, n);
        m_bufferIndex += static_cast<LONG>(n);
        bytes += n;
        count -= n;
    }
}

void CTextFileWrite::Encode(std::wstring_view text)
{
    switch (m_encoding) {
    case TEXT_ENC_UTF8: {
        const std::string utf8 = qbwin::WideToUtf8(text);
        PutBytes(reinterpret_cast<const BYTE*>(utf8.data()), utf8.size());
        break;
    }
    case TEXT_ENC_UTF16BE:
    case TEXT_ENC_UTF16LE: {
        const std::u16string units = qbwin::WideToUtf16(text);
        std::string bytes(units.size() * 2, '\0');
        const bool bigEndian = m_encoding == TEXT_ENC_UTF16BE;
        for (std::size_t i = 0; i < units.size(); ++i) {
            const auto hi = static_cast<char>(units[i] >> 8);
            const auto lo = static_cast<char>(units[i] & 0xFF);
            // U+20AC is stored as 20 AC in big-endian order and AC 20 in little-endian.
            bytes[2 * i] = bigEndian ? hi : lo;
            bytes[2 * i + 1] = bigEndian ? lo : hi;
        }
        PutBytes(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
        break;
    }
    default: {
        std::string ansi;
        // An unknown code page must fail the write, not drop the text.
        if (WideToAnsi(text, ansi, m_codePage, m_defaultChar, &m_defaultCharUsed) == 0)
            ThrowFileError(HRESULT_FROM_WIN32(ERROR_INVALID_PARAMETER));
        PutBytes(reinterpret_cast<const BYTE*>(ansi.data()), ansi.size());
        break;
    }
    }
}

HRESULT CTextFileWrite::Write(std::wstring_view text)
{
    try {
        Encode(text);
        return S_OK;
    } catch (const CVQError& e) {
        CVQErrorGlobal::Store(e);
        return e.GetCode();
    }
}

HRESULT CTextFileWrite::WriteEndOfLine()
{
    return Write(L"\r\n");
}

HRESULT CTextFileWrite::WriteLine(std::wstring_view text)
{
    const HRESULT hr = Write(text);
    // After a failure no line end is added, and the first code is returned.
    return FAILED(hr) ? hr : WriteEndOfLine();
}

// Only empties the buffer: the file stays open and the writer can go on. With nothing pending it
// is S_OK.
HRESULT CTextFileWrite::Close()
{
    try {
        FlushBuffer();
        return S_OK;
    } catch (const CVQError& e) {
        CVQErrorGlobal::Store(e);
        return e.GetCode();
    }
}

HRESULT CTextFileWrite::Finish()
{
    // Text still buffered is written before the writer lets go of the file.
    HRESULT hr = Close();
    if (FAILED(hr))
        return hr;
    hr = m_file->Seek(0, FILE_END);
    // Set whatever the seek answers, but not when the flush above failed.
    m_eof = true;
    return FAILED(hr) ? hr : S_OK;
}
