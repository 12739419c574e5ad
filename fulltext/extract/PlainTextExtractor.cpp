// Plain text files, decoded by their byte-order mark (else UTF-8 when they are, else ANSI).

#include "fulltext/extract/CTextStreamDecoder.h"
#include "fulltext/extract/DocTextExtractors.h"
#include "fulltext/extract/internal/ExtractorSupport.h"

namespace {

// Streams the file through the decoder, so its size does not matter for memory. The decoder lives
// as long as the source because it carries cut characters from one read, and one piece, to the
// next.
class CPlainTextSource : public CTextChunkSourceI {
public:
    explicit CPlainTextSource(CVQFilePtr file) : m_file(std::move(file)) {}

    HRESULT NextChunk(std::wstring& text) override
    {
        text.clear();
        // Reads on until the piece is full, since a block may complete no character yet. The size
        // is tested before a read, so a piece can pass kTextChunkChars by what one more block
        // yields.
        while (!m_ended && text.size() < kTextChunkChars) {
            BYTE buffer[16384];
            DWORD got = 0;
            const HRESULT hr = m_file->Read(buffer, sizeof buffer, &got);
            if (hr == STRSAFE_E_END_OF_FILE || (SUCCEEDED(hr) && got == 0)) {
                // Finish may still add characters from held bytes. m_ended keeps it to one call
                // and stops further reads.
                m_decoder.Finish(text);
                m_ended = true;
            } else if (FAILED(hr)) {
                return hr;
            } else {
                m_decoder.Feed(buffer, got, text);
            }
        }
        // A last piece with text goes out as S_OK; the end is reported by the next call.
        return text.empty() && m_ended ? STRSAFE_E_END_OF_FILE : S_OK;
    }

private:
    CVQFilePtr m_file;
    CTextStreamDecoder m_decoder;
    bool m_ended = false;
};

class CPlainTextExtractor : public CDocTextExtractorBase {
public:
    using CDocTextExtractorBase::CDocTextExtractorBase;
    HRESULT Open(const std::wstring& diskPath, CTextChunkSourcePtr& out) const override
    {
        CVQFilePtr file;
        const HRESULT hr = qbextract::OpenDiskFile(diskPath, file);
        // Only the opening is checked here; read errors come later, from NextChunk.
        if (SUCCEEDED(hr))
            out = std::make_unique<CPlainTextSource>(std::move(file));
        return hr;
    }
};

} // namespace

std::shared_ptr<CDocTextExtractorI> MakePlainTextExtractor()
{
    static const GUID kHandler = qbwin::MakeGuid(0x5E941D80, 0xBF96, 0x11CD, {0xB5, 0x79, 0x08, 0x00, 0x2B, 0x30, 0xBF, 0xEB});
    return std::make_shared<CPlainTextExtractor>(
        L"Quillbrook plain-text filter", kHandler,
        std::vector<SDocTypeKey>{{L".txt", L"Text Document"},
                                 {L".bat", L"Windows Batch File"},
                                 {L".cmd", L"Windows Command Script"},
                                 {L".css", L"Cascading Style Sheet"},
                                 {L".csv", L"Comma Separated Values"},
                                 {L".inf", L"Setup Information"},
                                 {L".ini", L"Configuration Settings"}});
}
