/*
 * Keeps one 64-bit value per document of an index, taken from the terms of a single field and held
 * segment by segment, so that an update can reuse the segments it already knows. Update parses the
 * segments file, checks it against the reader, and matches segments by name and document count. A
 * new segment is read through a directory view that shows it alone; where that does not work, the
 * values are cut out of a pass over the whole index. The resulting layout orders the blocks by
 * their first document number, and the segment map is what the next Update compares with.
 */
#include "fulltext/search/internal/CCLResultIdCache.h"

#include "fulltext/errors/internal/CLuceneCalls.h"

#include <CLucene/store/Directory.h>
#include <CLucene/store/IndexInput.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <variant>

namespace RKIdx {

namespace {

// Deleter for the segment view, whose close does nothing, so that deleting it is enough.
struct SDeleteLibraryObject {
    template <typename T>
    void operator()(T* object) const
    {
        _CLDELETE(object);
    }
};

// The segments file formats of the library: 0 and above the oldest (the number is the
// counter), then each one adds to the record of a segment.
constexpr std::int32_t kFormatLockless = -2;
// The numbers go down as the format grows, so a test with <= reads as "this format or a later
// one".
constexpr std::int32_t kFormatSingleNormFile = -3;
constexpr std::int32_t kFormatSharedDocStore = -4;
// Far beyond any real index: a larger count or file means the file is not what it seems.
constexpr std::int32_t kMaxSegments = 1 << 20;
constexpr std::int32_t kMaxNormGenerations = 1 << 16;
// 64 << 20 is 67108864 bytes. The limit is tested before the buffer is allocated, and it keeps the
// length within the 32-bit count that readBytes takes.
constexpr std::int64_t kMaxSegmentsFileBytes = std::int64_t{64} << 20;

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
    // Read in base 36: "segments_1a" is 1 * 36 + 10 = 46. Anything left after the digits keeps end
    // off the terminator and gives -1, while "segments.gen" already failed the prefix test.
    const long long generation = std::strtoll(name.c_str() + kPrefix.size(), &end, 36);
    return end && *end == 0 && generation > 0 ? generation : -1;
}

// An input over bytes in memory; clones share the bytes.
class CIdCacheBytesInput : public lucene::store::BufferedIndexInput {
public:
    explicit CIdCacheBytesInput(std::shared_ptr<const std::vector<std::uint8_t>> bytes) : m_bytes(std::move(bytes)) {}
    // The clone takes over the current position but then moves on its own; only the bytes are
    // shared.
    CIdCacheBytesInput(const CIdCacheBytesInput& other)
        : lucene::store::BufferedIndexInput(other), m_bytes(other.m_bytes), m_position(other.m_position)
    {
    }

    lucene::store::IndexInput* clone() const override { return _CLNEW CIdCacheBytesInput(*this); }
    void close() override { lucene::store::BufferedIndexInput::close(); }
    int64_t length() const override { return static_cast<int64_t>(m_bytes->size()); }
    const char* getDirectoryType() const override { return "RKIdCacheView"; }
    const char* getObjectName() const override { return "RKIdCacheBytes"; }

protected:
    void readInternal(uint8_t* buffer, const int32_t length) override
    {
        // A truncated or misread segments file ends here when a read runs past the bytes; the
        // error thrown is what ReadSegmentsFile catches to report failure.
        if (length < 0 || m_position < 0 || m_position + length > this->length())
            _CLTHROWA(CL_ERR_IO, "read past EOF");
        std::memcpy(buffer, m_bytes->data() + m_position, static_cast<std::size_t>(length));
        m_position += length;
    }
    // Only notes the place; a position outside the bytes shows at the next readInternal.
    void seekInternal(const int64_t position) override { m_position = position; }

private:
    std::shared_ptr<const std::vector<std::uint8_t>> m_bytes;
    int64_t m_position = 0;
};

// The index's directory as a reader of one of its segments sees it: the segments file of
// the generation the index is at holds that segment alone; every other file is the
// directory's own. Nothing is written through it.
class CIdCacheSegmentView : public lucene::store::Directory {
public:
    CIdCacheSegmentView(lucene::store::Directory& base, std::string segmentsFile, std::vector<std::uint8_t> segments)
        : m_base(base), m_segmentsFile(std::move(segmentsFile)),
          m_segments(std::make_shared<const std::vector<std::uint8_t>>(std::move(segments)))
    {
    }

    bool list(std::vector<std::string>* names) const override { return m_base.list(names); }
    bool fileExists(const char* name) const override { return m_base.fileExists(name); }
    int64_t fileModified(const char* name) const override { return m_base.fileModified(name); }
    int64_t fileLength(const char* name) const override
    {
        // The length has to match the replaced content, since the file in the base directory
        // normally holds more segments and is longer.
        return m_segmentsFile == name ? static_cast<int64_t>(m_segments->size()) : m_base.fileLength(name);
    }
    bool openInput(const char* name, lucene::store::IndexInput*& ret, CLuceneError& error,
                   int32_t bufferSize = -1) override
    {
        if (m_segmentsFile != name)
            return m_base.openInput(name, ret, error, bufferSize);
        // The input shares ownership of the bytes, so it does not depend on the view staying
        // alive.
        ret = _CLNEW CIdCacheBytesInput(m_segments);
        return true;
    }
    void touchFile(const char*) override { ReadOnly(); }
    void renameFile(const char*, const char*) override { ReadOnly(); }
    lucene::store::IndexOutput* createOutput(const char*) override
    {
        ReadOnly();
        return nullptr;
    }
    lucene::store::LuceneLock* makeLock(const char*) override
    {
        ReadOnly();
        return nullptr;
    }
    void clearLock(const char*) override {}
    // The base directory is only borrowed, so closing the view must leave it open for its owner.
    void close() override {}
    std::string toString() const override { return "RKIdCacheView"; }
    const char* getObjectName() const override { return "RKIdCacheView"; }

protected:
    bool doDeleteFile(const char*) override { return false; }

private:
    [[noreturn]] static void ReadOnly() { _CLTHROWA(CL_ERR_UnsupportedOperation, "The segment view is read-only"); }

    // Held by reference: the base directory must outlive the view and the reader opened on it.
    lucene::store::Directory& m_base;
    std::string m_segmentsFile;
    std::shared_ptr<const std::vector<std::uint8_t>> m_segments;
};

} // namespace

// True for formats -2, -3 and -4. For the older ones Update never opens a segment alone and takes
// missing values from the index's own reader.
bool SSegmentsFile::CanSplit() const
{
    return format <= kFormatLockless && format >= kFormatSharedDocStore;
}

// Builds a segments file that lists a single segment: the original header, a count of 1 and the
// record copied unchanged. With headerEnd 16 and a record from byte 60 to 100 the result has 16 +
// 4 + 40 = 60 bytes. Whatever followed the last record is not carried over. An index beyond the
// list throws from at().
std::vector<std::uint8_t> SSegmentsFile::OneSegment(std::size_t index) const
{
    const SSegment& segment = segments.at(index);
    std::vector<std::uint8_t> one(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(headerEnd));
    // The count, as the library writes an int: most significant byte first.
    one.insert(one.end(), {0, 0, 0, 1});
    one.insert(one.end(), bytes.begin() + static_cast<std::ptrdiff_t>(segment.recordBegin),
               bytes.begin() + static_cast<std::ptrdiff_t>(segment.recordEnd));
    return one;
}

// Finds the newest segments file, loads it whole and walks its records to learn each one's name,
// document count and byte range. False means the file can't be used, and file may then be partly
// filled; Update answers that by reading the index as a single block.
bool ReadSegmentsFile(lucene::store::Directory& directory, SSegmentsFile& file)
{
    file = SSegmentsFile{};
    std::vector<std::string> names;
    if (!directory.list(&names))
        return false;
    // Names that are no segments file give -1 and so never win. The numbers are compared, not the
    // text: "segments_10" is 36 and beats "segments_z", which is 35.
    long long newest = -1;
    for (const std::string& name : names) {
        const long long generation = SegmentsGeneration(name);
        if (generation > newest) {
            newest = generation;
            file.fileName = name;
        }
    }
    if (file.fileName.empty())
        return false;
    lucene::store::IndexInput* opened = nullptr;
    CLuceneError error;
    if (!directory.openInput(file.fileName.c_str(), opened, error) || !opened)
        return false;
    std::unique_ptr<lucene::store::IndexInput, SCloseAndDelete> input(opened);
    try {
        const int64_t length = input->length();
        if (length < 4 || length > kMaxSegmentsFileBytes)
            return false;
        file.bytes.resize(static_cast<std::size_t>(length));
        input->readBytes(file.bytes.data(), static_cast<int32_t>(length));
        input.reset();

        // Parsing runs over the bytes in memory, so each file pointer taken below is also an
        // offset into file.bytes, which OneSegment relies on.
        CIdCacheBytesInput parse(std::make_shared<const std::vector<std::uint8_t>>(file.bytes));
        const std::int32_t format = parse.readInt();
        if (format < kFormatSharedDocStore)
            return false; // a later format
        file.format = format;
        if (format < 0) {
            file.version = parse.readLong();
            parse.readInt(); // name counter
        }
        // 16 for the negative formats (4 bytes of format, 8 of version, 4 of counter) and 4 for
        // the oldest, whose first number is all there is before the count.
        file.headerEnd = static_cast<std::size_t>(parse.getFilePointer());
        const std::int32_t count = parse.readInt();
        if (count < 0 || count > kMaxSegments)
            return false;
        TCHAR text[128];
        for (std::int32_t i = 0; i < count; ++i) {
            SSegmentsFile::SSegment segment;
            segment.recordBegin = static_cast<std::size_t>(parse.getFilePointer());
            parse.readString(text, sizeof text / sizeof text[0]);
            segment.name = text;
            segment.docCount = parse.readInt();
            if (segment.docCount < 0)
                return false;
            // Values not needed here must still be read in full and in file order, because
            // recordEnd is simply where the parser stands after the last one. A field skipped by
            // mistake would shift all later records.
            if (format <= kFormatLockless) {
                parse.readLong(); // deletions generation
                // -1 stands for no shared store, and then neither the name nor the byte after it
                // is in the record.
                if (format <= kFormatSharedDocStore && parse.readInt() != -1) {
                    parse.readString(text, sizeof text / sizeof text[0]); // shared stored-fields segment
                    parse.readByte();
                }
                if (format <= kFormatSingleNormFile)
                    parse.readByte();
                const std::int32_t normGenerations = parse.readInt();
                // -1 means that no list follows; any other count is followed by that many 8-byte
                // numbers.
                if (normGenerations != -1) {
                    if (normGenerations < 0 || normGenerations > kMaxNormGenerations)
                        return false;
                    for (std::int32_t n = 0; n < normGenerations; ++n)
                        parse.readLong();
                }
                parse.readByte(); // compound file
            }
            segment.recordEnd = static_cast<std::size_t>(parse.getFilePointer());
            file.segments.push_back(std::move(segment));
        }
    } catch (const CLuceneError&) {
        file.segments.clear();
        return false;
    }
    return true;
}

// Converts one term's text and reports two things. The return value says whether the field can be
// cached at all: it is false when a value is no 64-bit integer or when a second result field id
// turns up, since the cache holds a single id for all documents. The converted flag is about this
// term alone: text the converter refuses leaves it false, and the caller passes over the term. The
// id agreed on lasts across segments and updates until Clear.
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

// Inverts the field's terms into an array by document number: each term is converted once and its
// value written to every document that carries it. Documents without a usable term keep present at
// false. If a document has several terms, the last one in term order stays. False comes straight
// from Accept and means that the field can't be cached.
bool CCLResultIdCache::ReadFromTerms(lucene::index::IndexReader& reader, const std::wstring& field,
                                     CCLSearchResFieldsConvI& converter, SSegmentValues& out)
{
    const std::int32_t maxDoc = reader.maxDoc();
    out.values.assign(static_cast<std::size_t>(maxDoc > 0 ? maxDoc : 0), 0);
    out.present.assign(out.values.size(), false);
    m_documentsRead += out.values.size();

    // Empty text sorts before any other, so the enumeration starts at the field's first term. The
    // local reference to the term is given up once the enumeration exists.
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
        // Terms are ordered by field and then by text, so the first one of another field ends the
        // walk.
        if (!term || std::wcscmp(term->field(), field.c_str()) != 0)
            break;
        text.assign(term->text(), term->textLength());
        bool converted = false;
        std::int64_t value = 0;
        if (!Accept(field, text, converter, converted, value))
            return false;
        if (!converted)
            continue;
        // Over one segment the documents come from the position the enumeration holds;
        // over several, the term is looked up in each.
        termDocs->seek(terms.get());
        for (std::int32_t count; (count = termDocs->read(docs, freqs, kBatch)) > 0;) {
            for (std::int32_t i = 0; i < count; ++i) {
                if (docs[i] >= 0 && docs[i] < maxDoc) {
                    out.values[static_cast<std::size_t>(docs[i])] = value;
                    out.present[static_cast<std::size_t>(docs[i])] = true;
                }
            }
        }
    }
    return true;
}

// Reads one segment through a reader of its own. There are three outcomes: true with out set; true
// with out empty, when the segment can't be opened alone and Update should take it from the whole
// index; and false, when the field itself can't be cached and trying another way would not help.
bool CCLResultIdCache::ReadSegment(lucene::store::Directory& directory, const SSegmentsFile& file, std::size_t index,
                                   const std::wstring& field, CCLSearchResFieldsConvI& converter,
                                   SegmentValuesPtr& out)
{
    out.reset();
    // The view outlives the reader over it.
    std::unique_ptr<CIdCacheSegmentView, SDeleteLibraryObject> view(
        _CLNEW CIdCacheSegmentView(directory, file.fileName, file.OneSegment(index)));
    std::unique_ptr<lucene::index::IndexReader, SCloseAndDelete> reader;
    try {
        reader.reset(lucene::index::IndexReader::open(view.get(), false));
    } catch (const CLuceneError&) {
        return true;
    }
    // Document numbers are used as positions in the block, so a reader with another number of
    // documents than the record states is not used.
    if (!reader || reader->maxDoc() != file.segments[index].docCount)
        return true;
    auto read = std::make_shared<SSegmentValues>();
    if (!ReadFromTerms(*reader, field, converter, *read))
        return false;
    out = std::move(read);
    return true;
}

// Brings the cache in line with the given reader, which must be the one whose document numbers are
// looked up afterwards. False leaves the cache empty and means that the field can't be served from
// it. Without a directory, or with a segments file that does not fit the reader, the whole index
// is read.
bool CCLResultIdCache::Update(lucene::index::IndexReader& reader, lucene::store::Directory* directory,
                              const std::wstring& field, CCLSearchResFieldsConvI& converter)
{
    m_documentsRead = 0;
    // Known blocks hold another field's values, so none of them can be reused.
    if (field != m_field) {
        Clear();
        m_field = field;
    }
    const std::int32_t maxDoc = reader.maxDoc();
    SSegmentsFile file;
    bool listed = directory && ReadSegmentsFile(*directory, file);
    if (listed) {
        // Summed in 64 bits so that many counts can't overflow. Segments of 100, 20 and 5
        // documents fit only a reader whose maxDoc is 125.
        std::int64_t total = 0;
        for (const SSegmentsFile::SSegment& segment : file.segments)
            total += segment.docCount;
        // The file the reader was opened on: the same documents, the same version.
        listed = total == maxDoc && (file.format >= 0 || file.version == reader.getVersion());
    }
    if (!listed) {
        // The documents as one block that no later update can reuse.
        auto all = std::make_shared<SSegmentValues>();
        Clear();
        if (!ReadFromTerms(reader, field, converter, *all)) {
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
    const auto known = [this](const SSegmentsFile::SSegment& segment) {
        // A name found with another document count is treated as unknown and read afresh.
        const auto found = m_segments.find(segment.name);
        return found != m_segments.end() && found->second.first == segment.docCount ? found->second.second
                                                                                       : SegmentValuesPtr();
    };
    const std::size_t count = file.segments.size();
    std::vector<SegmentValuesPtr> values(count);
    // The segments not known are read alone; the index's reader is the one segment's own
    // when there is one. Should a segment not open alone, the rest come from the index's
    // reader, all of its documents at once.
    bool whole = false;
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = known(file.segments[i]);
        if (values[i] || file.segments[i].docCount == 0)
            continue;
        if (count == 1) {
            auto read = std::make_shared<SSegmentValues>();
            if (!ReadFromTerms(reader, field, converter, *read)) {
                Clear();
                return false;
            }
            values[i] = std::move(read);
        } else if (file.CanSplit() && !whole) {
            if (!ReadSegment(*directory, file, i, field, converter, values[i])) {
                Clear();
                return false;
            }
        }
        // Set once a segment with documents is still without values. Later unknown segments are
        // then not opened alone, as the pass over the whole index yields them anyway.
        whole = whole || !values[i];
    }
    if (whole) {
        SSegmentValues all;
        if (!ReadFromTerms(reader, field, converter, all)) {
            Clear();
            return false;
        }
        // A segment's documents follow those of all segments before it, so start is the sum of the
        // earlier counts. With 100, 20 and 5 documents, the second segment is the range 100 to 120
        // of the full arrays. The ranges stay inside the arrays because the total was found equal
        // to maxDoc.
        std::int32_t start = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const std::int32_t docCount = file.segments[i].docCount;
            if (!values[i]) {
                auto read = std::make_shared<SSegmentValues>();
                const auto from = static_cast<std::ptrdiff_t>(start);
                const auto to = from + docCount;
                read->values.assign(all.values.begin() + from, all.values.begin() + to);
                read->present.assign(all.present.begin() + from, all.present.begin() + to);
                values[i] = std::move(read);
            }
            start += docCount;
        }
    }

    // The new map and layout are built beside the old ones and take their place at the end. Blocks
    // of segments no longer in the index are not carried over and so leave the cache.
    decltype(m_segments) next;
    std::vector<SLayoutEntry> layout;
    std::int32_t start = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const SSegmentsFile::SSegment& segment = file.segments[i];
        if (!values[i])
            values[i] = std::make_shared<const SSegmentValues>(); // no documents
        next.emplace(segment.name, std::make_pair(segment.docCount, values[i]));
        // An empty segment stays in the map but gets no layout entry: counts of 100, 0 and 20 give
        // entries starting at 0 and 100, so no two entries share a start.
        if (segment.docCount > 0)
            layout.push_back({start, values[i]});
        start += segment.docCount;
    }
    m_segments = std::move(next);
    m_layout = std::move(layout);
    m_maxDoc = maxDoc;
    return true;
}

// Also forgets the agreed result field id, so the next values may settle on another one. The field
// name stays, as Update compares it with the one it is given.
void CCLResultIdCache::Clear()
{
    m_segments.clear();
    m_layout.clear();
    m_maxDoc = 0;
    m_resultField = 0;
    m_anyValue = false;
}

} // namespace RKIdx
