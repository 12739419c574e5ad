#pragma once
// The result field of every document of an open reader (the item id), converted once per
// document, so that a search takes each hit's value from an array: no text, no conversion
// and no allocation per hit. Only 64-bit integer values of one result field are kept this
// way; any other converter output makes the cache unusable and the searcher converts per hit.
//
// The values are kept per segment of the index, by the segment's name: a segment's
// documents never change once written (a deletion only marks them), so the values of the
// segments that stay outlive the reader and every write. A reader whose segments are all
// known reads nothing; one with a segment the writer made (new documents, merges) reads
// the field's terms once, for the new segments only; a reader whose segments cannot be
// listed is read whole from the field's terms. The values may go on to the next searcher
// of the same index (the index closed and opened again by a save); they must be cleared
// when the index's files go back to an earlier state, after which a segment name can come
// again for other documents.

#include "model/searchconv/CCLSearchResFieldsConvI.h"

#include <CLucene.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace RKIdx {

// The segments of the index a reader opened on the directory sees, in document order.
struct SIndexSegment {
    std::wstring name;
    std::int32_t docCount = 0;
};
// False when the directory's current segments file cannot be read (a format this reader
// does not know, a damaged file); the counts must add up to the reader's documents.
bool ReadIndexSegments(lucene::store::Directory& directory, std::vector<SIndexSegment>& segments);

class CCLResultIdCache {
public:
    // The values of the reader's documents, reusing what was read for the segments that
    // are still part of it. False, and the cache left empty, when the converter answered
    // for a term or stored value with another value kind or another result field than for
    // the ones before. A document with several values takes the last in term order; a value
    // the converter refuses leaves its document without one. Library errors are thrown.
    bool Update(lucene::index::IndexReader& reader, lucene::store::Directory* directory, const std::wstring& field,
                CCLSearchResFieldsConvI& converter);
    void Clear();

    // The converted value of the document; false when it has none.
    bool Find(std::int32_t doc, std::int32_t& resultField, std::int64_t& value) const
    {
        if (doc < 0 || doc >= m_maxDoc)
            return false;
        std::size_t segment = m_layout.size() - 1;
        if (m_layout.size() > 1) {
            // The last segment that starts at or before the document.
            std::size_t low = 0;
            std::size_t high = m_layout.size();
            while (high - low > 1) {
                const std::size_t middle = (low + high) / 2;
                (m_layout[middle].start <= doc ? low : high) = middle;
            }
            segment = low;
        }
        const SLayoutEntry& entry = m_layout[segment];
        const std::size_t at = static_cast<std::size_t>(doc - entry.start);
        if (at >= entry.values->present.size() || !entry.values->present[at])
            return false;
        resultField = m_resultField;
        value = entry.values->values[at];
        return true;
    }

    // How many documents the last Update read (for tests and benchmarks).
    std::size_t GetDocumentsRead() const { return m_documentsRead; }
    // Whether no segment's values are kept for a later Update.
    bool IsEmpty() const { return m_segments.empty(); }

private:
    struct SSegmentValues {
        std::vector<std::int64_t> values;
        std::vector<bool> present;
    };
    using SegmentValuesPtr = std::shared_ptr<const SSegmentValues>;
    struct SLayoutEntry {
        std::int32_t start = 0;
        SegmentValuesPtr values;
    };

    // Every document of the reader from the field's terms, one segment of it all.
    bool ReadAllFromTerms(lucene::index::IndexReader& reader, const std::wstring& field,
                          CCLSearchResFieldsConvI& converter, SSegmentValues& all);
    // The documents [start, start + count) from their stored values.
    bool ReadStored(lucene::index::IndexReader& reader, std::int32_t start, std::int32_t count,
                    const std::wstring& field, CCLSearchResFieldsConvI& converter, SSegmentValues& out);
    // One converted value; false when its kind or result field breaks the cache.
    bool Accept(const std::wstring& field, const std::wstring& text, CCLSearchResFieldsConvI& converter,
                bool& converted, std::int64_t& value);

    std::unordered_map<std::wstring, std::pair<std::int32_t, SegmentValuesPtr>> m_segments; // name: count, values
    std::wstring m_field; // the field the kept values were read from
    std::vector<SLayoutEntry> m_layout;
    std::int32_t m_maxDoc = 0;
    std::int32_t m_resultField = 0;
    bool m_anyValue = false;
    std::size_t m_documentsRead = 0;
};

} // namespace RKIdx
