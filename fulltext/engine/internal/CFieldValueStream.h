#pragma once
// The character stream of a long field value: the index library pulls text from it while
// it indexes the document, piece by piece, so the value is never held whole. The library's
// tokenizer asks for one character at a time: the stream keeps a chunk of the value and
// answers from it, asking the value reader only when the chunk is used up.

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

private:
    std::shared_ptr<IFieldValueReader> m_reader;
    std::vector<TCHAR> m_buffer;
    std::size_t m_next = 0;  // first character not yet handed out
    std::size_t m_filled = 0; // characters of the buffer read from the value
    int64_t m_position = 0;
    bool m_end = false;      // the value reader has nothing more
};

} // namespace RKIdx
