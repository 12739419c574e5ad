// PDF through poppler: one piece per page. Encrypted documents that need a password are refused.
// Where a reader is installed (the scan's extractor processes), the registry's PDF extractor
// hands out the pieces it read instead.

#include "fulltext/extract/DocTextExtractors.h"

#include "core/errors/CVQInstalledObject.h"
#include "core/errors/VQError.h"
#include "platform/win/StrConv.h"

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-page.h>

#include <mutex>
#include <utility>

namespace {

// The error function is one setting for the whole process, so it is set once, however many threads
// open documents. The empty function drops poppler's messages.
void SilencePoppler()
{
    static std::once_flag once;
    std::call_once(once, [] { poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr); });
}

// Owns the document and decodes a page only when it is asked for, so a long PDF is never held as
// text in full.
class CPdfSource : public CTextChunkSourceI {
public:
    explicit CPdfSource(std::unique_ptr<poppler::document> doc) : m_doc(std::move(doc)) {}

    HRESULT NextChunk(std::wstring& text) override
    {
        text.clear();
        if (m_page >= m_doc->pages())
            return STRSAFE_E_END_OF_FILE;
        // The page number moves on even when poppler makes no page; such a page gives S_OK with an
        // empty text. Callers must take the end from the return code, not from an empty piece.
        std::unique_ptr<poppler::page> page(m_doc->create_page(m_page++));
        if (page) {
            const poppler::byte_array utf8 = page->text().to_utf8();
            text = qbwin::Utf8ToWide(std::string_view(utf8.data(), utf8.size()));
            // Keeps the last word of one page apart from the first word of the next.
            text += L'\n';
        }
        return S_OK;
    }

private:
    std::unique_ptr<poppler::document> m_doc;
    int m_page = 0;
};

// Created at the first call and shared by SetPdfTextReader and the extractors that are not bound
// to this process.
CVQInstalledObject<PdfTextReader>& InstalledReader()
{
    static CVQInstalledObject<PdfTextReader> reader;
    return reader;
}

// The pieces an installed reader read, handed out in order.
class CPiecesSource : public CTextChunkSourceI {
public:
    explicit CPiecesSource(std::vector<std::wstring> pieces) : m_pieces(std::move(pieces)) {}
    HRESULT NextChunk(std::wstring& text) override
    {
        text.clear();
        if (m_next >= m_pieces.size())
            return STRSAFE_E_END_OF_FILE;
        // Each piece is moved out, so it can be handed out once; an empty piece is still S_OK.
        text = std::move(m_pieces[m_next++]);
        return S_OK;
    }

private:
    std::vector<std::wstring> m_pieces;
    std::size_t m_next = 0;
};

class CPdfTextExtractor : public CDocTextExtractorBase {
public:
    CPdfTextExtractor(std::wstring name, const GUID& handler, std::vector<SDocTypeKey> keys, bool here)
        : CDocTextExtractorBase(std::move(name), handler, std::move(keys)), m_here(here)
    {
    }
    HRESULT Open(const std::wstring& diskPath, CTextChunkSourcePtr& out) const override
    {
        if (!m_here) {
            // The shared pointer is held through the call, so a reader replaced meanwhile by
            // SetPdfTextReader lives until it returns.
            if (const std::shared_ptr<PdfTextReader> reader = InstalledReader().Get()) {
                std::vector<std::wstring> pieces;
                const HRESULT hr = (*reader)(diskPath, pieces);
                // A failure is final: poppler is not tried on a document the reader failed on.
                // Only a success other than S_OK, such as S_FALSE, goes on to the code below, and
                // the pieces are dropped.
                if (FAILED(hr))
                    return hr;
                if (hr == S_OK) {
                    out = std::make_unique<CPiecesSource>(std::move(pieces));
                    return S_OK;
                }
            }
        }
        SilencePoppler();
        std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(qbwin::WideToUtf8(diskPath)));
        // A null document means that poppler could not load the file; a locked one still wants its
        // password.
        if (!doc || doc->is_locked())
            return CVQErrorGlobal::Store(CVQError(E_FAIL, L"The PDF document cannot be read: " + diskPath));
        out = std::make_unique<CPdfSource>(std::move(doc));
        return S_OK;
    }

private:
    // True keeps Open from asking the installed reader. An extractor process needs this, or a
    // reader installed there would be asked for the very work it is to do.
    bool m_here;
};

const GUID kPdfHandler = qbwin::MakeGuid(0x1AA9BF05, 0x9A97, 0x48C1, {0xBA, 0x28, 0xD9, 0xDC, 0xE7, 0x95, 0xE9, 0x3C});

std::shared_ptr<CDocTextExtractorI> MakePdf(bool here)
{
    return std::make_shared<CPdfTextExtractor>(L"Quillbrook PDF filter", kPdfHandler,
                                               std::vector<SDocTypeKey>{{L".pdf", L"PDF Document"}}, here);
}

} // namespace

std::shared_ptr<CDocTextExtractorI> MakePdfTextExtractor()
{
    return MakePdf(false);
}

std::shared_ptr<CDocTextExtractorI> MakePdfTextExtractorHere()
{
    return MakePdf(true);
}

PdfTextReader SetPdfTextReader(PdfTextReader reader)
{
    // An empty function is stored as a null pointer, which Open's test skips; stored as it is, it
    // would throw when called. The caller gets a copy of the old reader and can put it back later.
    const std::shared_ptr<PdfTextReader> replaced =
        InstalledReader().Set(reader ? std::make_shared<PdfTextReader>(std::move(reader)) : nullptr);
    return replaced ? *replaced : PdfTextReader{};
}
