/*
 * Checks that bytes in several encodings become the same text however they are cut up. One table
 * of cases feeds both the decoder, piece by piece, and the field reader over a memory file, which
 * is asked for a few characters at a time. A separate test covers UTF-8 that shows itself only
 * late in the input.
 */
#include "fulltext/extract/CTextStreamDecoder.h"
#include "fulltext/readers/CFieldValueReaderFileImpl.h"

#include "core/files/CVQFileMemImpl.h"

#include <gtest/gtest.h>

namespace {

struct SDecoderCase {
    const char* name;
    // The UTF-16 cases give an explicit length because their bytes contain zeros, at which a plain
    // literal would end.
    std::string bytes;
    std::wstring text;
    CTextStreamDecoder::EEncoding encoding;
};

std::vector<SDecoderCase> Cases()
{
    using E = CTextStreamDecoder::EEncoding;
    // "Grüße 😀 Ж" in each encoding; ANSI has no emoji or Cyrillic, so it carries less.
    return {
        {"ansi", "Gr\xFC\xDF" "e caf\xE9", L"Gr\u00fc\u00dfe caf\u00e9", E::Ansi},
        {"utf8", "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80 \xD0\x96", L"Gr\u00fc\u00dfe \U0001F600 \u0416", E::Utf8},
        {"utf8 bom", "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80 \xD0\x96", L"Gr\u00fc\u00dfe \U0001F600 \u0416", E::Utf8},
        {"utf16le", std::string("\xFF\xFEG\0r\0\xFC\0 \0=\xD8\0\xDE \0\x16\x04", 18), L"Gr\u00fc \U0001F600 \u0416", E::Utf16LE},
        {"utf16be", std::string("\xFE\xFF\0G\0r\0\xFC\0 \xD8=\xDE\0\0 \x04\x16", 18), L"Gr\u00fc \U0001F600 \u0416", E::Utf16BE},
        {"short ansi", "\xE9", L"\u00e9", E::Ansi},
        {"empty", "", L"", E::Utf8},
        {"lone surrogate", std::string("\xFF\xFE=\xD8", 4), L"\uFFFD", E::Utf16LE},
    };
}

} // namespace

TEST(CTextStreamDecoder, EveryPieceSizeGivesTheSameText)
{
    for (const SDecoderCase& c : Cases()) {
        // Pieces of one byte cut every multi-byte character and the byte order marks; 18 bytes in
        // pieces of 7 arrive as 7, 7 and 4. The empty case feeds nothing, so Finish alone must
        // settle on UTF-8.
        for (std::size_t piece = 1; piece <= 7; ++piece) {
            CTextStreamDecoder decoder;
            std::wstring text;
            for (std::size_t at = 0; at < c.bytes.size(); at += piece)
                decoder.Feed(reinterpret_cast<const BYTE*>(c.bytes.data()) + at, std::min(piece, c.bytes.size() - at), text);
            // Only the end of input shows that the lone surrogate D83D has no partner and must
            // become U+FFFD.
            decoder.Finish(text);
            EXPECT_EQ(text, c.text) << c.name << " in pieces of " << piece;
            EXPECT_EQ(decoder.GetEncoding(), c.encoding) << c.name;
        }
    }
}

TEST(CTextStreamDecoder, LongUtf8WithoutMarkIsNotTakenForAnsi)
{
    // The first character that is not ASCII comes after the sniffed block and is cut by it.
    std::string bytes(4095, 'a');
    // After 4095 letters, C3 is byte 4096 and A9 byte 4097, so a block of 4096 bytes ends between
    // them.
    bytes += "\xC3\xA9 end";
    CTextStreamDecoder decoder;
    std::wstring text;
    decoder.Feed(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), text);
    decoder.Finish(text);
    EXPECT_EQ(text, std::wstring(4095, L'a') + L"\u00e9 end");
}

TEST(CFieldValueReaderFile, DeliversCharactersNotBytes)
{
    for (const SDecoderCase& c : Cases()) {
        for (const std::uint64_t ask : {1u, 3u, 64u}) {
            auto file = std::make_shared<CVQFileMemImpl>();
            file->Write(c.bytes.data(), static_cast<DWORD>(c.bytes.size()));
            file->Seek(0, FILE_BEGIN);
            auto reader = std::make_shared<VQISFTIndex::CFieldValueReaderFileImpl>(file);
            std::wstring text;
            HRESULT hr = S_OK;
            // The bound stops a reader that never reports the end; hr is then still S_OK and the
            // check after the loop fails.
            for (int guard = 0; guard < 1000; ++guard) {
                std::vector<wchar_t> buffer(ask);
                // Starts at 99 so that the zero expected at the end must come from the reader.
                std::uint64_t got = 99;
                hr = reader->Read(buffer.data(), ask, got);
                if (hr == STRSAFE_E_END_OF_FILE) {
                    EXPECT_EQ(got, 0u);
                    break;
                }
                ASSERT_EQ(hr, S_OK);
                // A successful read must deliver something: an empty file reports its end on the
                // first call.
                ASSERT_GT(got, 0u);
                ASSERT_LE(got, ask);
                text.append(buffer.data(), got);
            }
            EXPECT_EQ(hr, STRSAFE_E_END_OF_FILE);
            EXPECT_EQ(text, c.text) << c.name << " asked " << ask;
        }
    }
}
