// Text files decoded in pieces: the first byte picks the piece size, and the text must be the
// same as when the whole file is decoded at once.

#include "fuzz/support/FuzzSupport.h"
#include "fulltext/extract/CTextStreamDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t piece = data[0] % 16 + 1;
    ++data;
    --size;
    CTextStreamDecoder whole;
    std::wstring expected;
    whole.Feed(data, size, expected);
    whole.Finish(expected);
    CTextStreamDecoder pieces;
    std::wstring text;
    for (std::size_t at = 0; at < size; at += piece)
        pieces.Feed(data + at, std::min(piece, size - at), text);
    pieces.Finish(text);
    QB_FUZZ_CHECK(text == expected);
    QB_FUZZ_CHECK(text.size() <= size);
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    sink.Add("utf8", std::string("\x03\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80"));
    sink.Add("utf16", std::string("\x02\xFF\xFEG\0=\xD8\0\xDE", 9));
    sink.Add("ansi", std::string("\x05" "caf\xE9 na\xEFve"));
}
