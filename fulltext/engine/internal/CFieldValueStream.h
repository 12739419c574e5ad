#pragma once
// The character stream of a long field value: the index library pulls text from it while
// it indexes the document, piece by piece. The library's tokenizer asks for one character
// at a time: the stream keeps a chunk of the value and answers from it, asking the value
// reader only when the chunk is used up. A value may also be read ahead, up to a bound, on
// the thread that owns its reader: a value that ends there is then answered from memory,
// on any thread, and its reader is let go at once. A longer value may be moved whole to an
// unnamed temporary file on that thread, and is then answered from the file on any thread.

#include "fulltext/engine/IFieldValueReader.h"

#include <CLucene.h>

#include <memory>
#include <vector>

namespace RKIdx {

class CFieldValueStream : public lucene::util::Reader {
public:
    static constexpr int32_t kChunk = 4096;
    explicit CFieldValueStream(std::shared_ptr<IFieldValueReader> reader);

    // -1 at the end; a failure of the value reader throws an I/O error of the library.
    int32_t read(const TCHAR*& start, int32_t min, int32_t max) override;
    int64_t skip(int64_t count) override;
    int64_t position() override { return m_position; }
    size_t size() override { return 0; }

    // Reads the value ahead until it ends or `most` characters are held: S_OK when it ended
    // (the reader is let go), S_FALSE when more may follow, or the reader's failure. The
    // value is read into scratch (the caller's buffer, kept from value to value: no buffer
    // grows anew for each), and a value that ended is then held in a block of its size.
    HRESULT ReadAhead(std::size_t most, std::vector<TCHAR>& scratch);
    // The scratch buffer of ReadAhead kept at the most, in characters.
    static constexpr std::size_t kKeptScratch = 256u << 10;
    // Reads the rest of the value, what is held first, into an unnamed temporary file and
    // answers from that file from then on (the reader is let go; a little memory is kept):
    // S_OK; the reader's failure (the stream then fails); or, when no temporary file can be
    // made, the failure to make one, with the stream as it was.
    HRESULT SpillRest();
    // The characters moved to the temporary file (0 before SpillRest).
    std::uint64_t SpilledCharacters() const { return m_spilled; }
    // The characters read ahead and not handed out yet, and the memory they take.
    std::size_t HeldCharacters() const { return m_filled - m_next; }
    std::size_t HeldBytes() const { return m_buffer.capacity() * sizeof(TCHAR); }
    // The value reader's failure, once a read failed (S_OK before).
    HRESULT Failure() const { return m_failure; }

private:
    // One read of the value into the free end of the buffer, before upTo (at least one
    // character): S_OK (characters added, or the end reached), or the reader's failure.
    HRESULT ReadMore(std::size_t upTo = static_cast<std::size_t>(-1));

    std::shared_ptr<IFieldValueReader> m_reader;
    std::vector<TCHAR> m_buffer;
    std::size_t m_next = 0;  // first character not yet handed out
    std::size_t m_filled = 0; // characters of the buffer read from the value
    int64_t m_position = 0;
    std::uint64_t m_spilled = 0;
    bool m_end = false;      // the value reader has nothing more
    HRESULT m_failure = S_OK;
};

} // namespace RKIdx
