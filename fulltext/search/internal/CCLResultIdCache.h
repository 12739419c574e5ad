#pragma once
// The result field of every document of an open reader (the item id), converted once per
// document, so that a search takes each hit's value from an array: no text, no conversion
// and no allocation per hit. Only 64-bit integer values of one result field are kept this
// way; any other converter output makes the cache unusable and the searcher converts per hit.
//
// The values are kept per segment of the index, by the segment's name: a segment's
// documents never change once written (a deletion only marks them), so the values of the
// segments that stay outlive the reader and every write. A reader whose segments are all
// known reads nothing; a segment the writer made (new documents, merges) is read alone,
// through a reader of that one segment, which walks the field's terms and their documents
// with the segment's own enumerators: the reader of the whole index would look every term
// up again in every segment, under the library's lock. So the first search after a change
// costs what the change wrote, not the size of the index. A reader whose segments cannot
// be listed (a segments file of an older format) is read whole from the field's terms. The
// values may go on to the next searcher of the same index (the index closed and opened
// again by a save); they must be cleared when the index's files go back to an earlier
// state, after which a segment name can come again for other documents.
//
// One thread uses a cache at a time (the search engine's); the values of a segment, once
// read, are never changed and may be shared.

#include "model/searchconv/CCLSearchResFieldsConvI.h"

#include <CLucene.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace RKIdx {

// The index's current segments file as the library wrote it: its segments in document
// order, each with where its record lies in the file's bytes.
struct SSegmentsFile {
    struct SSegment {
        std::wstring name;
        std::int32_t docCount = 0;
        std::size_t recordBegin = 0;
        std::size_t recordEnd = 0;
    };
    std::string fileName;
    std::vector<std::uint8_t> bytes;
    std::int32_t format = 0;
    std::int64_t version = 0;     // for a format below 0 only
    std::size_t headerEnd = 0;    // where the count of segments begins
    std::vector<SSegment> segments;

    // Whether a segments file of one segment can be made of this one (formats from the
    // lockless one on: a segment's record tells all its files).
    bool CanSplit() const;
    // A segments file of the same generation that holds only the segment at index.
    std::vector<std::uint8_t> OneSegment(std::size_t index) const;
};
// False when the directory's newest segments file cannot be read (a format this reader
// does not know, a damaged file).
bool ReadSegmentsFile(lucene::store::Directory& directory, SSegmentsFile& file);

class CCLResultIdCache {
public:
    // The values of the reader's documents, reusing what was read for the segments that
    // are still part of it; directory is the reader's (null: the reader is read whole).
    // False, and the cache left empty, when the converter answered for a term with another
    // value kind or another result field than for the ones before. A document with several
    // values takes the last in term order; a value the converter refuses leaves its
    // document without one. Library errors of the reader are thrown.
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

    // Every document of the reader from the field's terms.
    bool ReadFromTerms(lucene::index::IndexReader& reader, const std::wstring& field,
                       CCLSearchResFieldsConvI& converter, SSegmentValues& out);
    // The documents of the file's segment at index, through a reader of that segment
    // alone. Null when that reader cannot be made as the index's reader saw it (the caller
    // reads the index whole then); false as Update.
    bool ReadSegment(lucene::store::Directory& directory, const SSegmentsFile& file, std::size_t index,
                     const std::wstring& field, CCLSearchResFieldsConvI& converter, SegmentValuesPtr& out);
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
