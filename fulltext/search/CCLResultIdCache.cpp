#include "fulltext/search/internal/CCLResultIdCache.h"

#include <cwchar>
#include <memory>
#include <variant>

namespace RKIdx {

namespace {

// Term enumerations and term-document lists are closed before they are deleted.
struct SCloseAndDelete {
    template <typename T>
    void operator()(T* object) const
    {
        object->close();
        _CLDELETE(object);
    }
};

} // namespace

bool CCLResultIdCache::Build(lucene::index::IndexReader& reader, const std::wstring& field,
                             CCLSearchResFieldsConvI& converter)
{
    Clear();
    const std::int32_t maxDoc = reader.maxDoc();
    std::vector<std::int64_t> values(static_cast<std::size_t>(maxDoc > 0 ? maxDoc : 0));
    std::vector<bool> present(values.size());
    bool anyValue = false;
    std::int32_t resultField = 0;

    lucene::index::Term* first = _CLNEW lucene::index::Term(field.c_str(), L"");
    std::unique_ptr<lucene::index::TermEnum, SCloseAndDelete> terms(reader.terms(first));
    _CLDECDELETE(first);
    std::unique_ptr<lucene::index::TermDocs, SCloseAndDelete> termDocs(reader.termDocs());

    constexpr std::int32_t kBatch = 256;
    std::int32_t docs[kBatch];
    std::int32_t freqs[kBatch];
    std::wstring text;
    for (bool more = true; more; more = terms->next()) {
        const lucene::index::Term* term = terms->term(false);
        if (!term || std::wcscmp(term->field(), field.c_str()) != 0)
            break;
        text.assign(term->text(), term->textLength());
        std::int32_t id = 0;
        RKGenSearch::Value value;
        if (converter.FieldFromText(field, text, id, value) != S_OK)
            continue;
        const auto* number = std::get_if<std::int64_t>(&value);
        if (!number || (anyValue && id != resultField))
            return false;
        anyValue = true;
        resultField = id;
        termDocs->seek(terms.get());
        for (std::int32_t count; (count = termDocs->read(docs, freqs, kBatch)) > 0;) {
            for (std::int32_t i = 0; i < count; ++i) {
                if (docs[i] >= 0 && docs[i] < maxDoc) {
                    values[static_cast<std::size_t>(docs[i])] = *number;
                    present[static_cast<std::size_t>(docs[i])] = true;
                }
            }
        }
    }
    m_values = std::move(values);
    m_present = std::move(present);
    m_resultField = resultField;
    return true;
}

void CCLResultIdCache::Clear()
{
    m_values = {};
    m_present = {};
    m_resultField = 0;
}

} // namespace RKIdx
