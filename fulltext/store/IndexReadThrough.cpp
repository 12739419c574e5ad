/*
 * Reads an index through from end to end and answers the first thing that disagrees, or an empty
 * string when all of it holds together. ReadIndexThrough goes over the live documents, the norms
 * and then the terms in order; ReadPostings lists a term's documents into a vector that
 * SkipThrough then uses as the expected result. What the library throws is not caught here and
 * reaches the caller. The second half packs index files into one block of bytes and unpacks it:
 * IndexBundleHead and IndexBundleFileHead write the layout that ReadIndexBundle takes apart into a
 * directory, checking each length before using it.
 */
#include "fulltext/store/internal/IndexReadThrough.h"

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace RKIdx {

namespace {

// Lets a unique_ptr own a library object that has to be closed before it is deleted, also on the
// early returns and when something throws.
template <typename T>
struct CLCloser {
    void operator()(T* object) const
    {
        object->close();
        _CLDELETE(object);
    }
};

// Terms are reference counted: this gives back one reference, and the term goes away with the last
// one.
struct CLTermRelease {
    void operator()(lucene::index::Term* term) const { _CLDECDELETE(term); }
};
using TermRef = std::unique_ptr<lucene::index::Term, CLTermRelease>;

// The documents of frequent terms are skipped over as conjunctions do: the index keeps skip
// data from this many documents on.
constexpr int32_t kSkippedFrom = 16;
// Every so many terms one is looked up again at the end, in reverse order.
constexpr std::size_t kLookedUpAgainEvery = 16;

std::string Narrow(const TCHAR* text)
{
    // Cut at 80 characters and with a '?' for whatever is not printable ASCII, so a message stays
    // short and readable even if a damaged term holds garbage. Null gives an empty string.
    std::string out;
    for (; text && *text && out.size() < 80; ++text)
        out += (*text >= 0x20 && *text < 0x7F) ? static_cast<char>(*text) : '?';
    return out;
}

std::string Describe(const lucene::index::Term& term)
{
    return Narrow(term.field()) + ":" + Narrow(term.text());
}

// Copies of a term's strings, so that no library term has to be kept until the look-ups at the
// end.
struct STermSeen {
    std::wstring field;
    std::wstring text;
    int32_t documents = 0;
};

// The documents and positions of one term, as the postings list them: answers what disagrees.
std::string ReadPostings(lucene::index::IndexReader& reader, lucene::index::Term* term, int32_t documents,
                         int32_t maxDoc, lucene::index::TermPositions& positions, std::vector<int32_t>& docs)
{
    docs.clear();
    positions.seek(term);
    int32_t last = -1;
    while (positions.next()) {
        const int32_t doc = positions.doc();
        const int32_t frequency = positions.freq();
        // As last starts at -1, this refuses negative numbers and repeated documents as well as
        // descending ones.
        if (doc <= last || doc >= maxDoc)
            return "document " + std::to_string(doc) + " of term " + Describe(*term) + " is out of order or range";
        if (frequency < 1)
            return "term " + Describe(*term) + " occurs " + std::to_string(frequency) + " times in a document";
        // Checked before the document is added, so docs never outgrows the count, which the caller
        // has already held to maxDoc.
        if (static_cast<int32_t>(docs.size()) >= documents)
            return "term " + Describe(*term) + " lists more documents than its count";
        last = doc;
        docs.push_back(doc);
        int32_t position = -1;
        for (int32_t i = 0; i < frequency; ++i) {
            const int32_t next = positions.nextPosition();
            // Equal positions pass, since several words may stand at the same place; only a step
            // back or a negative position is wrong.
            if (next < position || next < 0)
                return "the positions of term " + Describe(*term) + " are out of order";
            position = next;
        }
    }
    // The postings leave out deleted documents while the term's count still includes them, so a
    // shorter list proves something only in an index without deletions.
    if (!reader.hasDeletions() && static_cast<int32_t>(docs.size()) != documents)
        return "term " + Describe(*term) + " lists fewer documents than its count";
    return {};
}

// The skips over a frequent term's documents land where the postings said.
std::string SkipThrough(lucene::index::Term* term, lucene::index::TermDocs& termDocs, const std::vector<int32_t>& docs)
{
    termDocs.seek(term);
    // Tries the documents at 3, 10, 17 and so on; a list of 16 gives two skips. skipTo stops at
    // the first document not below its target, and as each target was listed by the postings, it
    // must land exactly there.
    for (std::size_t i = 3; i < docs.size(); i += 7) {
        if (!termDocs.skipTo(docs[i]) || termDocs.doc() != docs[i])
            return "the skips over the documents of term " + Describe(*term) + " go astray";
    }
    return {};
}

} // namespace

std::string ReadIndexThrough(lucene::store::Directory* directory)
{
    // The false leaves the directory open when the reader closes: it stays the caller's. Declared
    // first, the reader is destroyed after the enumerators below that read from it.
    std::unique_ptr<lucene::index::IndexReader, CLCloser<lucene::index::IndexReader>> reader(
        lucene::index::IndexReader::open(directory, false));
    const int32_t maxDoc = reader->maxDoc();
    const int32_t numDocs = reader->numDocs();
    // Checked first because maxDoc bounds the loops and range checks that follow.
    if (maxDoc < 0 || numDocs < 0 || numDocs > maxDoc)
        return "the index counts " + std::to_string(numDocs) + " of " + std::to_string(maxDoc) + " documents";
    for (int32_t i = 0; i < maxDoc; ++i) {
        if (reader->isDeleted(i))
            continue;
        lucene::document::Document document;
        // The document itself is dropped; the point is that its stored fields get decoded.
        reader->document(i, document);
    }
    std::set<std::wstring> fields;
    {
        StringArrayWithDeletor names;
        reader->getFieldNames(lucene::index::IndexReader::ALL, names);
        for (const TCHAR* name : names)
            fields.emplace(name);
    }
    for (const std::wstring& field : fields) {
        if (reader->hasNorms(field.c_str()))
            reader->norms(field.c_str());
    }

    std::unique_ptr<lucene::index::TermEnum, CLCloser<lucene::index::TermEnum>> terms(reader->terms());
    std::unique_ptr<lucene::index::TermPositions, CLCloser<lucene::index::TermPositions>> positions(
        reader->termPositions());
    std::unique_ptr<lucene::index::TermDocs, CLCloser<lucene::index::TermDocs>> skipper(reader->termDocs());
    std::vector<STermSeen> again;
    std::vector<int32_t> docs;
    TermRef previous;
    std::size_t count = 0;
    while (terms->next()) {
        // The true asks for a reference of our own, so the term outlives the next step of the
        // enumeration and can serve as previous.
        TermRef term(terms->term(true));
        if (!term)
            return "term " + std::to_string(count) + " is missing";
        if (!fields.count(term->field()))
            return "term " + Describe(*term) + " is of a field the index does not have";
        // Zero is refused too: a term may be listed only once.
        if (previous && term->compareTo(previous.get()) <= 0)
            return "term " + Describe(*term) + " is out of order";
        const int32_t documents = terms->docFreq();
        if (documents < 1 || documents > maxDoc)
            return "term " + Describe(*term) + " counts " + std::to_string(documents) + " documents";
        // Through the terms index, as a query finds the term.
        if (reader->docFreq(term.get()) != documents)
            return "the terms index does not find term " + Describe(*term) + " as the terms list it";
        if (std::string wrong = ReadPostings(*reader, term.get(), documents, maxDoc, *positions, docs); !wrong.empty())
            return wrong;
        if (documents >= kSkippedFrom) {
            if (std::string wrong = SkipThrough(term.get(), *skipper, docs); !wrong.empty())
                return wrong;
        }
        // Of 40 terms, numbers 0, 16 and 32 are kept, and looked up below as 32, 16, 0.
        if (count % kLookedUpAgainEvery == 0)
            again.push_back({term->field(), term->text(), documents});
        previous = std::move(term);
        ++count;
    }
    // Look-ups out of order seek through the terms index as a search does, also for terms
    // that are not there (before, between and after those that are).
    for (auto it = again.rbegin(); it != again.rend(); ++it) {
        TermRef term(_CLNEW lucene::index::Term(it->field.c_str(), it->text.c_str()));
        if (reader->docFreq(term.get()) != it->documents)
            return "the terms index does not find term " + Describe(*term) + " again";
        const std::wstring beside = it->text + L'\x01';
        TermRef absent(_CLNEW lucene::index::Term(it->field.c_str(), beside.c_str()));
        // The count is ignored, as such a term might exist after all; the look-up only has to come
        // back.
        reader->docFreq(absent.get());
        std::unique_ptr<lucene::index::TermEnum, CLCloser<lucene::index::TermEnum>> from(reader->terms(term.get()));
        // The enumeration already stands on its first term, so next() would step past it. The
        // false borrows the term without a reference: it must not be released here.
        lucene::index::Term* found = from->term(false);
        if (!found || found->compareTo(term.get()) != 0 || from->docFreq() != it->documents)
            return "the terms do not go on from term " + Describe(*term) + " as listed";
    }
    for (const wchar_t* field : {L"", L"\xFFFF"}) {
        TermRef outside(_CLNEW lucene::index::Term(field, L""));
        reader->docFreq(outside.get());
    }
    return {};
}

namespace {

// Lowest byte first: 300 in two bytes becomes 2C 01. Bits beyond the given width are dropped.
void PutLittle(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(value >> (8 * i)));
}

std::uint64_t GetLittle(const BYTE* at, int bytes)
{
    std::uint64_t value = 0;
    // Starts at the highest byte: 2C 01 gives 1, then 1 * 256 + 44 = 300.
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | at[i];
    return value;
}

} // namespace

std::string IndexBundleHead(std::size_t files)
{
    std::string head(kIndexBundleMagic, sizeof kIndexBundleMagic);
    PutLittle(head, files, 4);
    return head;
}

// The file's bytes must follow directly. An eight-letter name makes a head of 2 + 8 + 8 = 18
// bytes.
std::string IndexBundleFileHead(const std::string& utf8Name, std::uint64_t size)
{
    std::string head;
    PutLittle(head, utf8Name.size(), 2);
    head += utf8Name;
    PutLittle(head, size, 8);
    return head;
}

// On false, why says what was wrong, and files unpacked before that point remain in the directory.
bool ReadIndexBundle(const BYTE* data, std::size_t size, lucene::store::Directory& directory, std::string& why)
{
    if (size < 8 || std::memcmp(data, kIndexBundleMagic, sizeof kIndexBundleMagic) != 0) {
        why = "no index files were handed over";
        return false;
    }
    const std::uint64_t files = GetLittle(data + 4, 4);
    if (files > kMaxIndexBundleFiles) {
        why = "too many index files were handed over";
        return false;
    }
    std::size_t at = 8;
    for (std::uint64_t i = 0; i < files; ++i) {
        // at never passes size, so the subtraction cannot wrap around.
        if (size - at < 2) {
            why = "the index files handed over end early";
            return false;
        }
        const std::size_t length = static_cast<std::size_t>(GetLittle(data + at, 2));
        at += 2;
        // The 8 covers the file size behind the name, so both can be read after this one check.
        if (length == 0 || length > kMaxIndexBundleName || size - at < length + 8) {
            why = "an index file's name is damaged";
            return false;
        }
        const std::string name(reinterpret_cast<const char*>(data + at), length);
        at += length;
        const std::uint64_t bytes = GetLittle(data + at, 8);
        at += 8;
        // Compared with what is left rather than added to at, as a huge length could overflow the
        // sum. The second limit is there because writeBytes takes a 32-bit length.
        if (bytes > size - at || bytes > static_cast<std::uint64_t>(INT32_MAX)) {
            why = "an index file's length is damaged";
            return false;
        }
        std::unique_ptr<lucene::store::IndexOutput> output(directory.createOutput(name.c_str()));
        // An empty file is still created, just without a write.
        if (bytes > 0)
            output->writeBytes(data + at, static_cast<int32_t>(bytes));
        output->close();
        at += static_cast<std::size_t>(bytes);
    }
    if (at != size) {
        why = "the index files handed over are followed by more";
        return false;
    }
    return true;
}

} // namespace RKIdx
