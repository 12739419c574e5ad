/*
 * Turns calls for elements, attributes and base64 into XML text that libxml2 buffers and hands to
 * SImpl::Write, which passes it to the caller's file. Result codes of the writing calls go through
 * Check, which throws on a negative one. Because of the buffering, a file failure can surface in a
 * later call than the one that produced the text. Calls follow the document's order, from
 * StartDocument to EndDocument.
 */
#include "core/xml/CXMLStreamWriter.h"

#include "core/errors/VQError.h"
#include "platform/win/StrConv.h"

#include <libxml/xmlIO.h>
#include <libxml/xmlwriter.h>

#include <climits>

namespace DORAVOD {

struct CXMLStreamWriter::SImpl {
    CVQFileI& file;
    xmlTextWriterPtr writer = nullptr;
    HRESULT fileError = S_OK; // the first failure the file answered

    explicit SImpl(CVQFileI& destination) : file(destination) {}

    static int Write(void* context, const char* buffer, int len)
    {
        auto* self = static_cast<SImpl*>(context);
        if (len <= 0)
            return 0;
        const HRESULT hr = self->file.Write(buffer, static_cast<DWORD>(len));
        if (FAILED(hr)) {
            // libxml2 learns only of the -1, so the file's own code is kept for Check; later
            // failures do not replace the first.
            if (SUCCEEDED(self->fileError))
                self->fileError = hr;
            return -1;
        }
        return len;
    }
    // The caller owns the file, so closing the output buffer leaves it open.
    static int Close(void* /*context*/) { return 0; }

    void Check(int rc, const wchar_t* what) const
    {
        if (rc >= 0)
            return;
        if (FAILED(fileError))
            throw CVQError(fileError, std::wstring(L"The XML file could not be written (") + what + L").");
        throw CVQError(E_FAIL, std::wstring(L"The XML writer failed (") + what + L").");
    }
};

CXMLStreamWriter::CXMLStreamWriter(CVQFileI& destination) : m_impl(std::make_unique<SImpl>(destination))
{
    // The SImpl address is the callback context, so the object must stay in place until the writer
    // is freed.
    xmlOutputBufferPtr out = xmlOutputBufferCreateIO(&SImpl::Write, &SImpl::Close, m_impl.get(), nullptr);
    if (!out)
        throw CVQError(E_OUTOFMEMORY, L"The XML writer could not be created.");
    // The writer owns the buffer from here on, also when it cannot be made.
    m_impl->writer = xmlNewTextWriter(out);
    if (!m_impl->writer) {
        xmlOutputBufferClose(out);
        throw CVQError(E_OUTOFMEMORY, L"The XML writer could not be created.");
    }
    xmlTextWriterSetIndent(m_impl->writer, 1);
    xmlTextWriterSetIndentString(m_impl->writer, BAD_CAST "  ");
}

CXMLStreamWriter::~CXMLStreamWriter()
{
    // Freeing the writer closes its buffer, which can still call Write, so the file must be alive
    // here.
    if (m_impl->writer)
        xmlFreeTextWriter(m_impl->writer);
}

void CXMLStreamWriter::StartDocument()
{
    m_impl->Check(xmlTextWriterStartDocument(m_impl->writer, "1.0", "UTF-8", nullptr), L"declaration");
}

void CXMLStreamWriter::StartElement(const char* name)
{
    m_impl->Check(xmlTextWriterStartElement(m_impl->writer, BAD_CAST name), L"element");
}

void CXMLStreamWriter::WriteAttribute(const char* name, std::string_view utf8Value)
{
    // The writer takes zero-terminated text.
    const std::string value(utf8Value);
    m_impl->Check(xmlTextWriterWriteAttribute(m_impl->writer, BAD_CAST name, BAD_CAST value.c_str()), L"attribute");
}

void CXMLStreamWriter::WriteAttribute(const char* name, const std::wstring& value)
{
    // A name that holds undecodable bytes must still give a well-formed document.
    const std::string utf8 = qbwin::WideToWellFormedUtf8(value);
    m_impl->Check(xmlTextWriterWriteAttribute(m_impl->writer, BAD_CAST name, BAD_CAST utf8.c_str()), L"attribute");
}

void CXMLStreamWriter::WriteBase64(const std::uint8_t* data, std::size_t size)
{
    // The writer counts in int: long values go in pieces of whole base64 groups.
    constexpr std::size_t kPiece = (INT_MAX / 3 / 2) * 3;
    // The loop would write nothing for zero bytes; the empty string makes the writer close the
    // start tag, so the element gets a separate end tag.
    if (size == 0) {
        m_impl->Check(xmlTextWriterWriteString(m_impl->writer, BAD_CAST ""), L"text");
        return;
    }
    // kPiece is 1073741823, a multiple of 3 that fits an int. Three bytes make four characters
    // without padding, so padding can occur only in the last piece.
    for (std::size_t at = 0; at < size; at += kPiece) {
        const std::size_t n = size - at < kPiece ? size - at : kPiece;
        m_impl->Check(xmlTextWriterWriteBase64(m_impl->writer, reinterpret_cast<const char*>(data + at), 0,
                                               static_cast<int>(n)),
                      L"base64 text");
    }
}

void CXMLStreamWriter::EndElement()
{
    m_impl->Check(xmlTextWriterEndElement(m_impl->writer), L"end of element");
}

void CXMLStreamWriter::EndDocument()
{
    m_impl->Check(xmlTextWriterEndDocument(m_impl->writer), L"end of document");
    // Pushes the remaining text through Write now, while a file failure can still be thrown to the
    // caller.
    m_impl->Check(xmlTextWriterFlush(m_impl->writer), L"flush");
}

} // namespace DORAVOD
