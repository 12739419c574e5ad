// PDF through poppler: one piece per page. Encrypted documents that need a password are refused.

#include "fulltext/extract/DocTextExtractors.h"

#include "core/errors/VQError.h"
#include "platform/win/StrConv.h"

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-page.h>

#include <mutex>

namespace {

void SilencePoppler()
{
    static std::once_flag once;
    std::call_once(once, [] { poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr); });
}

class CPdfSource : public CTextChunkSourceI {
public:
    explicit CPdfSource(std::unique_ptr<poppler::document> doc) : m_doc(std::move(doc)) {}

    HRESULT NextChunk(std::wstring& text) override
    {
        text.clear();
        if (m_page >= m_doc->pages())
            return STRSAFE_E_END_OF_FILE;
        std::unique_ptr<poppler::page> page(m_doc->create_page(m_page++));
        if (page) {
            const poppler::byte_array utf8 = page->text().to_utf8();
            text = qbwin::Utf8ToWide(std::string_view(utf8.data(), utf8.size()));
            text += L'\n';
        }
        return S_OK;
    }

private:
    std::unique_ptr<poppler::document> m_doc;
    int m_page = 0;
};

class CPdfTextExtractor : public CDocTextExtractorBase {
public:
    using CDocTextExtractorBase::CDocTextExtractorBase;
    HRESULT Open(const std::wstring& diskPath, CTextChunkSourcePtr& out) const override
    {
        SilencePoppler();
        std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(qbwin::WideToUtf8(diskPath)));
        if (!doc || doc->is_locked())
            return CVQErrorGlobal::Store(CVQError(E_FAIL, L"The PDF document cannot be read: " + diskPath));
        out = std::make_unique<CPdfSource>(std::move(doc));
        return S_OK;
    }
};

} // namespace

std::shared_ptr<CDocTextExtractorI> MakePdfTextExtractor()
{
    static const GUID kHandler = qbwin::MakeGuid(0x1AA9BF05, 0x9A97, 0x48C1, {0xBA, 0x28, 0xD9, 0xDC, 0xE7, 0x95, 0xE9, 0x3C});
    return std::make_shared<CPdfTextExtractor>(L"Quillbrook PDF filter", kHandler,
                                               std::vector<SDocTypeKey>{{L".pdf", L"PDF Document"}});
}
