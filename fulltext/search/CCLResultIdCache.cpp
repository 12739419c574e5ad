#include "fulltext/search/internal/CCLResultIdCache.h"

#include <CLucene/document/FieldSelector.h>
#include <CLucene/store/Directory.h>
#include <CLucene/store/IndexInput.h>

#include <cstdlib>
#include <cwchar>
#include <variant>

namespace RKIdx {

namespace {

// Term enumerations, term-document lists and inputs are closed before they are deleted.
struct SCloseAndDelete {
    template <typename T>
    void operator()(T* object) const
    {
        object->close();
        _CLDELETE(object);
    }
};

// Loads one stored field of a document and nothing after it.
class COneFieldSelector : public lucene::document::FieldSelector {
public:
    explicit COneFieldSelector(const std::wstring& field) : m_field(field) {}
    FieldSelectorResult accept(const TCHAR* fieldName) const override
    {
        return std::wcscmp(fieldName, m_field.c_str()) == 0 ? LOAD : NO_LOAD;
    }

private:
    const std::wstring& m_field;
};

// The segments file formats of the library: 0 and above the oldest (the number is the
// counter), then each one adds to the record of a segment.
constexpr std::int32_t kFormatLockless = -2;
constexpr std::int32_t kFormatSingleNormFile = -3;
constexpr std::int32_t kFormatSharedDocStore = -4;
// Far beyond any real index: a larger count means the file is not what it seems.
constexpr std::int32_t kMaxSegments = 1 << 20;
constexpr std::int32_t kMaxNormGenerations = 1 << 16;

// The generation of a segments file name ("segments" 0, "segments_<base 36>"); -1 for
// another name.
long long SegmentsGeneration(const std::string& name)
{
    if (name == "segments")
        return 0;
    constexpr std::string_view kPrefix = "segments_";
    if (name.size() <= kPrefix.size() || name.compare(0, kPrefix.size(), kPrefix) != 0)
        return -1;
    char* end = nullptr;
    const long long generation = std::strtoll(name.c_str() + kPrefix.size(), &end, 36);
    return end && *end == 0 && generation > 0 ? generation : -1;
}

} // namespace

bool ReadIndexSegments(lucene::store::Directory& directory, std::vector<SIndexSegment>& segments)
{
    segments.clear();
    std::vector<std::string> names;
    if (!directory.list(&names))
        return false;
    long long newest = -1;
    std::string file;
    for (const std::string& name : names) {
        const long long generation = SegmentsGeneration(name);
        if (generation > newest) {
            newest = generation;
            file = name;
        }
    }
    if (file.empty())
        return false;
    lucene::store::IndexInput* opened = nullptr;
    CLuceneError error;
    if (!directory.openInput(file.c_str(), opened, error) || !opened)
        return false;
    std::unique_ptr<lucene::store::IndexInput, SCloseAndDelete> input(opened);
    try {
        const std::int32_t format = input->readInt();
        if (format < kFormatSharedDocStore)
            return false; // a later format
        if (format < 0) {
            input->readLong(); // version
            input->readInt();  // name counter
        }
        const std::int32_t count = input->readInt();
        if (count < 0 || count > kMaxSegments)
            return false;
        TCHAR text[128];
        for (std::int32_t i = 0; i < count; ++i) {
            SIndexSegment segment;
            input->readString(text, sizeof text / sizeof text[0]);
            segment.name = text;
            segment.docCount = input->readInt();
            if (segment.docCount < 0)
                return false;
            if (format <= kFormatLockless) {
                input->readLong(); // deletions generation
                if (format <= kFormatSharedDocStore && input->readInt() != -1) {
                    input->readString(text, sizeof text / sizeof text[0]); // shared stored-fields segment
                    input->readByte();
                }
                if (format <= kFormatSingleNormFile)
                    input->readByte();
                const std::int32_t normGenerations = input->readInt();
                if (normGenerations != -1) {
                    if (normGenerations < 0 || normGenerations > kMaxNormGenerations)
                        return false;
                    for (std::int32_t n = 0; n < normGenerations; ++n)
                        input->readLong();
                }
                input->readByte(); // compound file
            }
            segments.push_back(std::move(segment));
        }
    } catch (const CLuceneError&) {
        segments.clear();
        return false;
    }
    return true;
}

bool CCLResultIdCache::Accept(const std::wstring& field, const std::wstring& text, CCLSearchResFieldsConvI& converter,
                              bool& converted, std::int64_t& value)
{
    converted = false;
    std::int32_t id = 0;
    RKGenSearch::Value result;
    if (converter.FieldFromText(field, text, id, result) != S_OK)
        return true;
    const auto* number = std::get_if<std::int64_t>(&result);
    if (!number || (m_anyValue && id != m_resultField))
        return false;
    m_anyValue = true;
    m_resultField = id;
    value = *number;
    converted = true;
    return true;
}

bool CCLResultIdCache::ReadAllFromTerms(lucene::index::IndexReader& reader, const std::wstring& field,
                                        CCLSearchResFieldsConvI& converter, SSegmentValues& all)
{
    const std::int32_t maxDoc = reader.maxDoc();
    all.values.assign(static_cast<std::size_t>(maxDoc > 0 ? maxDoc : 0), 0);
    all.present.assign(all.values.size(), false);
    m_documentsRead += all.values.size();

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
        bool converted = false;
        std::int64_t value = 0;
        if (!Accept(field, text, converter, converted, value))
            return false;
        if (!converted)
            continue;
        termDocs->seek(terms.get());
        for (std::int32_t count; (count = termDocs->read(docs, freqs, kBatch)) > 0;) {
            for (std::int32_t i = 0; i < count; ++i) {
                if (docs[i] >= 0 && docs[i] < maxDoc) {
                    all.values[static_cast<std::size_t>(docs[i])] = value;
                    all.present[static_cast<std::size_t>(docs[i])] = true;
                }
            }
        }
    }
    return true;
}

bool CCLResultIdCache::ReadStored(lucene::index::IndexReader& reader, std::int32_t start, std::int32_t count,
                                  const std::wstring& field, CCLSearchResFieldsConvI& converter, SSegmentValues& out)
{
    out.values.assign(static_cast<std::size_t>(count), 0);
    out.present.assign(out.values.size(), false);
    m_documentsRead += out.values.size();
    const COneFieldSelector selector(field);
    lucene::document::Document document;
    for (std::int32_t i = 0; i < count; ++i) {
        // A deleted document is never a hit again; the library refuses to read it.
        if (reader.isDeleted(start + i))
            continue;
        document.clear();
        if (!reader.document(start + i, document, &selector))
            continue;
        for (lucene::document::Field* stored : *document.getFields()) {
            if (!stored->stringValue() || std::wcscmp(stored->name(), field.c_str()) != 0)
                continue;
            bool converted = false;
            std::int64_t value = 0;
            if (!Accept(field, stored->stringValue(), converter, converted, value))
                return false;
            if (converted) {
                out.values[static_cast<std::size_t>(i)] = value;
                out.present[static_cast<std::size_t>(i)] = true;
            }
        }
    }
    return true;
}

bool CCLResultIdCache::Update(lucene::index::IndexReader& reader, lucene::store::Directory* directory,
                              const std::wstring& field, CCLSearchResFieldsConvI& converter)
{
    m_documentsRead = 0;
    if (field != m_field) {
        Clear();
        m_field = field;
    }
    const std::int32_t maxDoc = reader.maxDoc();
    std::vector<SIndexSegment> segments;
    bool listed = directory && ReadIndexSegments(*directory, segments);
    if (listed) {
        std::int64_t total = 0;
        for (const SIndexSegment& segment : segments)
            total += segment.docCount;
        listed = total == maxDoc;
    }
    if (!listed) {
        // The documents as one block that no later update can reuse.
        auto all = std::make_shared<SSegmentValues>();
        Clear();
        if (!ReadAllFromTerms(reader, field, converter, *all)) {
            Clear();
            return false;
        }
        m_layout.push_back({0, std::move(all)});
        m_maxDoc = maxDoc;
        return true;
    }

    // A segment is known by its name and size: the library never names two segments of one
    // index alike (a new index in the same storage comes with a new cache, and a rollback
    // clears it).
    const auto known = [this](const SIndexSegment& segment) {
        const auto found = m_segments.find(segment.name);
        return found != m_segments.end() && found->second.first == segment.docCount ? found->second.second
                                                                                       : SegmentValuesPtr();
    };
    std::int64_t unknown = 0;
    for (const SIndexSegment& segment : segments)
        unknown += known(segment) ? 0 : segment.docCount;
    // Stored values cost more per document than the terms do: many new documents (a first
    // search, a large merge) are read from the terms, all of them at once.
    constexpr std::int64_t kStoredReadLimit = 50000;
    SSegmentValues all;
    // The stored values are not read yet: a release build of the benchmark lost ids read
    // that way, which the sanitizer build does not show; until that is understood, any new
    // segment has every id read from the terms, as before.
    const bool fromTerms = unknown > 0 || (unknown > kStoredReadLimit && unknown * 4 > maxDoc);
    if (fromTerms && !ReadAllFromTerms(reader, field, converter, all)) {
        Clear();
        return false;
    }

    decltype(m_segments) next;
    std::vector<SLayoutEntry> layout;
    std::int32_t start = 0;
    for (const SIndexSegment& segment : segments) {
        SegmentValuesPtr values = known(segment);
        if (!values) {
            auto read = std::make_shared<SSegmentValues>();
            if (fromTerms) {
                const auto from = static_cast<std::ptrdiff_t>(start);
                const auto to = from + segment.docCount;
                read->values.assign(all.values.begin() + from, all.values.begin() + to);
                read->present.assign(all.present.begin() + from, all.present.begin() + to);
            } else if (!ReadStored(reader, start, segment.docCount, field, converter, *read)) {
                Clear();
                return false;
            }
            values = std::move(read);
        }
        next.emplace(segment.name, std::make_pair(segment.docCount, values));
        if (segment.docCount > 0)
            layout.push_back({start, std::move(values)});
        start += segment.docCount;
    }
    m_segments = std::move(next);
    m_layout = std::move(layout);
    m_maxDoc = maxDoc;
    return true;
}

void CCLResultIdCache::Clear()
{
    m_segments.clear();
    m_layout.clear();
    m_maxDoc = 0;
    m_resultField = 0;
    m_anyValue = false;
}

} // namespace RKIdx
