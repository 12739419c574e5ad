/*
 * Covers the way between bytes and lines of text: the reader that detects an encoding and splits
 * lines, the writer that encodes and buffers, the strings files over a file or a string, and the
 * helpers built on them. Most tests put exact bytes into a memory file and compare lines, or write
 * lines and compare bytes. Written text reaches the file at Close, when the writer is destroyed or
 * when its buffer is too small, so bytes are compared only after that. The code-page settings
 * belong to the whole process, and a test that changes them has to put them back.
 */
#include "core/textfiles/CTextFileRead.h"
#include "testsupport/ScopedTempDir.h"
#include "core/textfiles/CTextFileWrite.h"
#include "core/files/CVQFileMemImpl.h"
#include "core/textfiles/CVQStringsFileFileImpl.h"
#include "core/textfiles/CVQStringsFileStrImpl.h"
#include "core/errors/VQError.h"
#include "core/text/VQTextConv.h"
#include "core/textfiles/VQTextFileHelpers.h"
#include "core/query/VQQueryTermHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <filesystem>
#include <fstream>

namespace {

using Bytes = std::vector<BYTE>;

// Writing leaves the position at the end, so the file is rewound for the reader. Empty input skips
// Write, as an empty vector may have no data pointer.
std::shared_ptr<CVQFileMemImpl> MemFile(const Bytes& bytes)
{
    auto f = std::make_shared<CVQFileMemImpl>();
    if (!bytes.empty())
        f->Write(bytes.data(), static_cast<DWORD>(bytes.size()));
    f->Seek(0, FILE_BEGIN);
    return f;
}

// Copies the content whatever the current position is; a file without data gives an empty vector.
Bytes MemFileBytes(CVQFileMemImpl& f)
{
    LONGLONG size = 0;
    f.GetSize(size);
    const BYTE* p = f.GetData();
    return p ? Bytes(p, p + size) : Bytes();
}

// The loop stops at any code but S_OK, so the check after it tells a proper end from a failure. At
// the end the reader also clears the line.
std::vector<std::wstring> ReadAll(CTextFileRead& r)
{
    std::vector<std::wstring> lines;
    std::wstring line;
    HRESULT hr;
    while ((hr = r.ReadLine(line)) == S_OK)
        lines.push_back(line);
    EXPECT_EQ(hr, STRSAFE_E_END_OF_FILE);
    EXPECT_TRUE(line.empty());
    return lines;
}

// A file whose reads or writes fail with a disk error after a number of calls.
class CFailingFile : public CVQFileMemImpl {
public:
    using CVQFileMemImpl::Read;
    using CVQFileMemImpl::Write;
    // Overriding one overload hides the others of the same name, so the using lines above keep the
    // shorter calls available.
    HRESULT Read(void* buffer, DWORD count, DWORD* read) override
    {
        if (failReads)
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        return CVQFileMemImpl::Read(buffer, count, read);
    }
    HRESULT Write(const void* buffer, DWORD count, DWORD* written) override
    {
        if (failWrites)
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        return CVQFileMemImpl::Write(buffer, count, written);
    }
    // Both switches start off, which lets a test fill and open the file normally. Once set, every
    // call through these overrides fails until the switch is cleared.
    bool failReads = false;
    bool failWrites = false;
};

TEST(CTextFileRead, EncodingDetection)
{
    // A mark selects the encoding and is not part of the text. The bytes 3D D8 00 DE are the units
    // D83D DE00, a surrogate pair that must arrive as the single character U+1F600. Without a
    // complete mark the bytes are ANSI, where 0x80 is the euro sign. A line end at the very end
    // adds no empty line.
    struct Case {
        const char* name;
        Bytes bytes;
        LONG encoding;
        std::vector<std::wstring> lines;
    } cases[] = {
        {"utf8 mark", {0xEF, 0xBB, 0xBF, 'c', 'a', 'f', 0xC3, 0xA9, 0x0D, 0x0A}, TEXT_ENC_UTF8, {L"caf\u00e9"}},
        {"utf8 non-BMP whole", {0xEF, 0xBB, 0xBF, 0xF0, 0x9F, 0x98, 0x80, '!'}, TEXT_ENC_UTF8, {L"\U0001F600!"}},
        {"EF BB without BF is ANSI", {0xEF, 0xBB, 'x'}, TEXT_ENC_ANSI, {L"\u00ef\u00bbx"}},
        {"utf16 BE", {0xFE, 0xFF, 0x00, 'h', 0x4E, 0x2D, 0x00, 0x0A, 0x00, 'i'}, TEXT_ENC_UTF16BE, {L"h\u4e2d", L"i"}},
        {"utf16 LE pair", {0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE, 'z', 0}, TEXT_ENC_UTF16LE, {L"\U0001F600z"}},
        {"ANSI windows-1252", {'n', 0xE9, 0x80}, TEXT_ENC_ANSI, {L"n\u00e9\u20ac"}},
        {"one byte", {'q'}, TEXT_ENC_ANSI, {L"q"}},
        {"empty", {}, TEXT_ENC_ANSI, {}},
    };
    for (const auto& c : cases) {
        CTextFileRead reader(MemFile(c.bytes));
        EXPECT_EQ(reader.GetEncoding(), c.encoding) << c.name;
        EXPECT_EQ(ReadAll(reader), c.lines) << c.name;
    }
}

TEST(CTextFileRead, WithoutAMarkValidUtf8ReadsAsUtf8)
{
    // The sample is the number of leading bytes tested for valid UTF-8; zero turns the test off.
    // With a sample of 4 the last two bytes are E2 82, the start of a longer character, which
    // counts as cut off and not as wrong. A lone A9 starts no character, so it is wrong even as
    // the last byte of the sample.
    struct Case {
        const char* name;
        Bytes bytes;
        std::size_t sample;
        LONG encoding;
        std::wstring line;
    } cases[] = {
        {"utf8", {'G', 'd', 'a', 0xC5, 0x84, 's', 'k'}, 64, TEXT_ENC_UTF8, L"Gda\u0144sk"},
        {"a character cut at the sample's end", {'a', 'b', 0xE2, 0x82, 0xAC}, 4, TEXT_ENC_UTF8, L"ab\u20ac"},
        {"latin-1", {'n', 0xE9, 'e'}, 64, TEXT_ENC_ANSI, L"n\u00e9e"},
        {"windows-1252", {0x80, ' ', 0x93, 'q', 0x94}, 64, TEXT_ENC_ANSI, L"\u20ac \u201cq\u201d"},
        {"an overlong form is no UTF-8", {0xC0, 0xAF}, 64, TEXT_ENC_ANSI, L"\u00c0\u00af"},
        {"a lone continuation byte at the sample's end", {'a', 0xA9}, 2, TEXT_ENC_ANSI, L"a\u00a9"},
        {"the mark comes first", {0xFF, 0xFE, 'h', 0, 'i', 0}, 64, TEXT_ENC_UTF16LE, L"hi"},
        // Stored files written in the ANSI code page keep reading so.
        {"no sample", {'G', 'd', 'a', 0xC5, 0x84, 's', 'k'}, 0, TEXT_ENC_ANSI, L"Gda\u00c5\u201esk"},
    };
    for (const auto& c : cases) {
        CTextFileRead reader(MemFile(c.bytes), c.sample);
        EXPECT_EQ(reader.GetEncoding(), c.encoding) << c.name;
        EXPECT_EQ(ReadAll(reader), std::vector<std::wstring>{c.line}) << c.name;
    }
}

TEST(CTextFileRead, AUtf8SampleOverSeveralBlocksIsJudgedWhole)
{
    // Longer than the reader's blocks, so that the sample is gathered from several reads.
    const std::string run(20000, 'a');
    // The first case has 20000 + 2 + 20000 bytes but 40001 characters, because C5 84 is one. In
    // the third the bad byte is at offset 20000, the first one outside the sample: the file counts
    // as UTF-8, and that byte still yields one character.
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t sample;
        LONG encoding;
        std::size_t lineLength;
    } cases[] = {
        {"valid throughout", run + "\xC5\x84" + run, 48000, TEXT_ENC_UTF8, 40001},
        {"a bad byte in a later block", run + "\xFF" + run, 48000, TEXT_ENC_ANSI, 40001},
        {"a bad byte past the sample", run + "\xFF", 20000, TEXT_ENC_UTF8, 20001},
        {"a character cut at the sample's end", run + "\xE2\x82\xAC", 20002, TEXT_ENC_UTF8, 20001},
        {"a lone continuation byte at the sample's end", run + "\xA9" + run, 20001, TEXT_ENC_ANSI, 40001},
    };
    for (const auto& c : cases) {
        CTextFileRead reader(MemFile(Bytes(c.bytes.begin(), c.bytes.end())), c.sample);
        EXPECT_EQ(reader.GetEncoding(), c.encoding) << c.name;
        // The sample is read again as text from the file's start.
        const std::vector<std::wstring> lines = ReadAll(reader);
        // Fatal, because the checks below index the first line.
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_EQ(lines[0].size(), c.lineLength) << c.name;
        EXPECT_EQ(lines[0].substr(0, run.size()), std::wstring(run.size(), L'a')) << c.name;
    }
}

// A memory file that counts the reader's calls.
class CCountingFile : public CVQFileMemImpl {
public:
    using CVQFileMemImpl::Read;
    HRESULT Read(void* buffer, DWORD count, DWORD* read) override
    {
        // Counts the call before passing it on, so a read that finds only the end counts too.
        ++reads;
        return CVQFileMemImpl::Read(buffer, count, read);
    }
    HRESULT Seek(LONGLONG offset, DWORD origin) override
    {
        ++seeks;
        return CVQFileMemImpl::Seek(offset, origin);
    }
    int reads = 0;
    int seeks = 0;
};

TEST(CTextFileRead, AShortFileIsReadOnceForItsEncodingAndItsLines)
{
    const std::string text = "first line\nsecond \xC5\x84\nthird";
    auto file = std::make_shared<CCountingFile>();
    file->Write(text.data(), static_cast<DWORD>(text.size()));
    file->Seek(0, FILE_BEGIN);
    // Filling and rewinding the file may have been counted, so the reader starts from zero.
    file->reads = file->seeks = 0;
    // The sample is larger than the file, so judging it takes in the whole text.
    CTextFileRead reader(file, 4096);
    EXPECT_EQ(reader.GetEncoding(), TEXT_ENC_UTF8);
    EXPECT_EQ(ReadAll(reader), (std::vector<std::wstring>{L"first line", L"second \u0144", L"third"}));
    // The block, then the end; the mark and the sample were looked at in the buffer.
    EXPECT_EQ(file->reads, 2);
    EXPECT_EQ(file->seeks, 0);
}

TEST(CTextFileRead, AnsiRewindsToStart)
{
    auto file = MemFile({'a', 'b', 0x0A, 'c'});
    // Leaves the position after "ab". Without a mark the reader goes back to the start; otherwise
    // the first line would come out empty.
    file->Seek(2, FILE_BEGIN);
    CTextFileRead reader(file);
    EXPECT_EQ(ReadAll(reader), (std::vector<std::wstring>{L"ab", L"c"}));
}

TEST(CTextFileRead, LineEnds)
{
    // CR, LF and CR LF each end a line, and a CR with an LF right after it counts once. In
    // "A\r\r\nB" the first CR ends "A" and the CR LF then ends an empty line. The last line needs
    // no line end.
    struct Case {
        const char* bytes;
        std::vector<std::wstring> lines;
    } cases[] = {
        {"A\r\n\r\nB", {L"A", L"", L"B"}},
        {"A\r\nB", {L"A", L"B"}},
        {"A\r\n", {L"A"}},
        {"\r\nA", {L"A"}}, // a line end at the start counts as the end of a line before it
        {"A\rB\nC", {L"A", L"B", L"C"}},
        {"A\r\r\nB", {L"A", L"", L"B"}},
        {"A\n\nB\n", {L"A", L"", L"B"}},
    };
    for (const auto& c : cases) {
        const std::string s = c.bytes;
        CTextFileRead reader(MemFile(Bytes(s.begin(), s.end())));
        EXPECT_EQ(ReadAll(reader), c.lines) << c.bytes;
    }
}

TEST(CTextFileRead, LongLinesCrossBuffers)
{
    std::string s(5000, 'x');
    // A marker inside the long run: a block that was lost, repeated or swapped would move it and
    // fail the comparison.
    s[1500] = 'y';
    s += "\r\nend";
    CTextFileRead reader(MemFile(Bytes(s.begin(), s.end())));
    const auto lines = ReadAll(reader);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::wstring(s.begin(), s.begin() + 5000));
    EXPECT_EQ(lines[1], L"end");
}

TEST(CTextFileRead, NarrowFormConvertsToAnsi)
{
    // The line is decoded from UTF-8 and then converted to the ANSI code page. The first character
    // exists there as E9; the second does not, so it becomes '?' and sets the flag.
    CTextFileRead reader(MemFile({0xEF, 0xBB, 0xBF, 0xC3, 0xA9, 0xE4, 0xB8, 0xAD}));
    std::string line;
    ASSERT_EQ(reader.ReadLine(line), S_OK);
    EXPECT_EQ(line, "\xE9?");
    EXPECT_TRUE(reader.IsDefaultCharUsed());
}

TEST(CTextFileRead, ReadFailureIsReportedWithoutEndMark)
{
    auto file = std::make_shared<CFailingFile>();
    // The whole file fits into the first block, so the first line needs no further read, while the
    // second needs one to learn whether "cd" goes on.
    file->Write("ab\ncd", 5);
    file->Seek(0, FILE_BEGIN);
    CTextFileRead reader(file);
    std::wstring line;
    ASSERT_EQ(reader.ReadLine(line), S_OK);
    file->failReads = true; // "cd" ends where the next block read fails
    EXPECT_EQ(reader.ReadLine(line), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    // The failure is also left in the global error state, where code that sees no return value can
    // find it.
    EXPECT_EQ(CVQErrorGlobal::Snapshot().GetCode(), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    // This is how a caller tells a broken read from the end of the file.
    EXPECT_FALSE(reader.IsEndOfFile());
    file->failReads = false;
    // Once reads work again the reader comes to the end; the unfinished "cd" is not handed out as
    // a line.
    EXPECT_EQ(reader.ReadLine(line), STRSAFE_E_END_OF_FILE);
}

TEST(CTextFileWrite, BytesPerEncoding)
{
    // Mark, text and line end are all written in the chosen encoding, so in UTF-16 the CR and LF
    // take two bytes each. ANSI gets no mark. WriteLine adds the CR LF by itself.
    struct Case {
        LONG encoding;
        std::wstring text;
        Bytes bytes;
    } cases[] = {
        {TEXT_ENC_UTF8, L"x", {0xEF, 0xBB, 0xBF, 0x78, 0x0D, 0x0A}},
        {TEXT_ENC_UTF16LE, L"x", {0xFF, 0xFE, 0x78, 0x00, 0x0D, 0x00, 0x0A, 0x00}},
        {TEXT_ENC_UTF16BE, L"x", {0xFE, 0xFF, 0x00, 0x78, 0x00, 0x0D, 0x00, 0x0A}},
        {TEXT_ENC_ANSI, L"\u00e9\u20ac", {0xE9, 0x80, 0x0D, 0x0A}},
        // Outside the BMP: one four-byte UTF-8 sequence, a surrogate pair in UTF-16.
        {TEXT_ENC_UTF8, L"\U0001F600", {0xEF, 0xBB, 0xBF, 0xF0, 0x9F, 0x98, 0x80, 0x0D, 0x0A}},
        {TEXT_ENC_UTF16LE, L"\U0001F600", {0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE, 0x0D, 0x00, 0x0A, 0x00}},
    };
    for (const auto& c : cases) {
        auto file = std::make_shared<CVQFileMemImpl>();
        {
            // The writer lives only inside this block. Its destruction writes out the buffer,
            // without which the memory file would still lack the text.
            CTextFileWrite writer(file, c.encoding);
            ASSERT_EQ(writer.WriteLine(c.text), S_OK);
        }
        EXPECT_EQ(MemFileBytes(*file), c.bytes) << c.encoding;
    }
}

TEST(CTextFileWrite, RoundTripEveryEncoding)
{
    // An empty line between two others must survive, and the last line takes 6000 bytes in each of
    // these encodings. ANSI is left out because its code page cannot hold the characters of the
    // first line.
    const std::vector<std::wstring> lines{L"first \U0001F600 \u4e2d", L"", std::wstring(3000, L'\u00e9')};
    for (LONG enc : {TEXT_ENC_UTF8, TEXT_ENC_UTF16LE, TEXT_ENC_UTF16BE}) {
        auto file = std::make_shared<CVQFileMemImpl>();
        {
            CTextFileWrite writer(file, enc);
            for (const auto& l : lines)
                ASSERT_EQ(writer.WriteLine(l), S_OK);
        }
        file->Seek(0, FILE_BEGIN);
        CTextFileRead reader(file);
        EXPECT_EQ(reader.GetEncoding(), enc);
        EXPECT_EQ(ReadAll(reader), lines) << enc;
    }
}

TEST(CTextFileWrite, CloseOfStringsFileWritesBufferedText)
{
    auto file = std::make_shared<CVQFileMemImpl>();
    CVQStringsFileFileImpl strings(file, TEXT_ENC_UTF8);
    // Write adds no line end, so none shows up in the bytes below.
    ASSERT_EQ(strings.Write(L"kept"), S_OK);
    ASSERT_EQ(strings.Close(), S_OK);
    // Written out at Close, not only when the writer dies.
    EXPECT_EQ(MemFileBytes(*file), (Bytes{0xEF, 0xBB, 0xBF, 'k', 'e', 'p', 't'}));
}

TEST(CVQStringsFileFileImpl, WriterAndReaderShareTheFile)
{
    auto file = std::make_shared<CVQFileMemImpl>();
    CVQStringsFileFileImpl out(file, TEXT_ENC_UTF16LE);
    ASSERT_EQ(out.WriteLine(L"one"), S_OK);
    ASSERT_EQ(out.Write(L"two"), S_OK);
    ASSERT_EQ(out.WriteEndOfLine(), S_OK);
    ASSERT_EQ(out.WriteLine(L"\U0001F600"), S_OK);
    ASSERT_EQ(out.Close(), S_OK);
    LONGLONG pos = 0;
    file->GetPosition(pos);
    // Two bytes of mark, then 14 units of two bytes: "one" and "two" take five each with their CR
    // LF, and the last line takes four, a surrogate pair and its CR LF. That makes 30.
    EXPECT_EQ(pos, 2 + 2 * (5 + 5 + 4));

    // A second strings file on the same bytes finds the mark and reads the lines back.
    file->Seek(0, FILE_BEGIN);
    // The encoding given here counts for writing; reading follows the mark, so the UTF-16 text
    // comes out right although ANSI is passed.
    CVQStringsFileFileImpl in(file, TEXT_ENC_ANSI);
    std::wstring all;
    // The separator goes between lines only, not after the last one.
    ASSERT_EQ(ReadAllLines(in, true, L"|", all), S_OK);
    EXPECT_EQ(all, L"one|two|\U0001F600");
    EXPECT_EQ(in.Reset(), S_OK);
    std::wstring line = L"junk";
    EXPECT_EQ(in.ReadLine(line), STRSAFE_E_END_OF_FILE); // a text file does not go back
    EXPECT_TRUE(line.empty());

    // Without a file there is nothing to read.
    CVQStringsFileFileImpl none(nullptr, TEXT_ENC_ANSI);
    // A missing file behaves like an empty one, so callers need no check of their own before
    // reading.
    EXPECT_EQ(none.ReadLine(line), STRSAFE_E_END_OF_FILE);
}

TEST(CTextFileWrite, WriteFailureTravelsAsCode)
{
    auto file = std::make_shared<CFailingFile>();
    file->failWrites = true;
    CTextFileWrite writer(file, TEXT_ENC_UTF8);
    // S_OK from a small write means only that the text was taken into the buffer. A caller has to
    // check Close to know that it reached the file.
    EXPECT_EQ(writer.Write(L"small"), S_OK); // still buffered
    EXPECT_EQ(writer.Close(), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    // More than the writer's buffer holds: written at once.
    EXPECT_EQ(writer.Write(std::wstring(20000, L'a')), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
}

TEST(CVQStringsFileStrImpl, ModesReadAndWrite)
{
    std::wstring text = L"a\r\nb";
    // Works directly on the caller's string, which must outlive it and shows each write at once.
    // Mode 1 uses CR LF as the line end, mode 0 a bare LF.
    CVQStringsFileStrImpl crlf(text, 1);
    std::wstring line;
    ASSERT_EQ(crlf.ReadLine(line), S_OK);
    EXPECT_EQ(line, L"a");
    ASSERT_EQ(crlf.ReadLine(line), S_OK);
    EXPECT_EQ(line, L"b");
    EXPECT_EQ(crlf.ReadLine(line), STRSAFE_E_END_OF_FILE);
    // Unlike the strings file over a text file, which clears the line at the end, this one does
    // not touch it.
    EXPECT_EQ(line, L"b"); // left as it was
    crlf.Reset();
    ASSERT_EQ(crlf.ReadLine(line), S_OK);
    EXPECT_EQ(line, L"a");

    // Text is appended at the end of the string, wherever reading stands. In this mode a bare LF
    // grows to CR LF, while a CR LF already there is not doubled.
    crlf.Write(L"x\ny\r\nz");
    EXPECT_EQ(text, L"a\r\nbx\r\ny\r\nz");
    // The text is in the string already, so this code means no loss. Callers that handle both
    // kinds of strings file must not take it for a failed write.
    EXPECT_EQ(crlf.Close(), E_NOTIMPL);

    std::wstring lfText = L"p\r\nq\n";
    CVQStringsFileStrImpl lf(lfText, 0);
    ASSERT_EQ(lf.ReadLine(line), S_OK);
    EXPECT_EQ(line, L"p\r"); // a CR before the LF stays in LF mode
    ASSERT_EQ(lf.ReadLine(line), S_OK);
    EXPECT_EQ(line, L"q");
    EXPECT_EQ(lf.ReadLine(line), STRSAFE_E_END_OF_FILE);
    // In LF mode a CR LF in new text is reduced to LF and one LF is added at the end. Text already
    // in the string keeps its CR.
    lf.WriteLine(L"r\r\ns");
    EXPECT_EQ(lfText, L"p\r\nq\nr\ns\n");
}

TEST(StringsFileHelpers, ReadAllLinesAndCopyLines)
{
    std::wstring src = L"a\r\nb\r\nc";
    CVQStringsFileStrImpl reader(src, 1);
    std::wstring all = L"junk";
    // The flag true resets the source before reading. The old content of the result is replaced.
    ASSERT_EQ(ReadAllLines(reader, true, L",", all), S_OK);
    EXPECT_EQ(all, L"a,b,c");

    std::wstring dst;
    CVQStringsFileStrImpl writer(dst, 1);
    // The destination comes first. Each line is written with a line end, so the copy ends in CR LF
    // although the source does not.
    ASSERT_EQ(CopyLines(writer, reader), S_OK); // Reset makes the source start again
    EXPECT_EQ(dst, L"a\r\nb\r\nc\r\n");

    // With false the source is not reset. Nothing is left to read, which is a success with an
    // empty result.
    ASSERT_EQ(ReadAllLines(reader, false, L",", all), S_OK); // already at the end
    EXPECT_EQ(all, L"");
}

TEST(StringsFileHelpers, WebLinkList)
{
    // From each line the first address is taken and the trimmed text after it becomes the title;
    // words before the address are dropped. A line without an address gives no entry, and an
    // address with nothing after it gets an empty title.
    std::wstring text =
        L"see http://example.com/a/b.html the docs  \n"
        L"no address here\n"
        L"www.test.org\n"
        L"\n"
        L"mail https://user:pw@host.example.net:8080/p?q=1#top Best one";
    CVQStringsFileStrImpl reader(text, 0);
    // The old entry shows that the list is replaced, not extended.
    std::vector<std::pair<std::wstring, std::wstring>> links{{L"old", L"old"}};
    ASSERT_EQ(ReadWebLinkList(reader, links), S_OK);
    const std::vector<std::pair<std::wstring, std::wstring>> expected{
        {L"http://example.com/a/b.html", L"the docs"},
        {L"www.test.org", L""},
        {L"https://user:pw@host.example.net:8080/p?q=1#top", L"Best one"},
    };
    EXPECT_EQ(links, expected);
}

TEST(StringsFileHelpers, WebLinkSearchIsBoundedOnHugeLines)
{
    // Endless address-like text: the search sees only the start of the line.
    std::wstring text = L"ab.cd/" + std::wstring(2'000'000, L'a') + L"-%%\n" +
                       L"a.b/" + std::wstring(300'000, L'a') + L"\n" + // no address at all
                       std::wstring(kWebLinkSearchLimit, L' ') + L"http://late.org\n" + // past the limit
                       L"x http://ok.org tail";
    CVQStringsFileStrImpl reader(text, 0);
    std::vector<std::pair<std::wstring, std::wstring>> links;
    ASSERT_EQ(ReadWebLinkList(reader, links), S_OK);
    // The bound shows in the result: an address runs only to the limit, and one that
    // starts beyond it is not seen.
    ASSERT_EQ(links.size(), 2u);
    // The six characters of "ab.cd/" count towards the limit, so the address as a whole is exactly
    // kWebLinkSearchLimit long.
    EXPECT_EQ(links[0].first, L"ab.cd/" + std::wstring(kWebLinkSearchLimit - 6, L'a'));
    // The list goes straight from the first line to the last: "a.b/" has labels too short for an
    // address, and the third line's address begins at the limit.
    EXPECT_EQ(links[1], (std::pair<std::wstring, std::wstring>{L"http://ok.org", L"tail"}));
}

TEST(StringsFileHelpers, DiskFilesRoundTrip)
{
    const ScopedTempDir tmp;
    const auto& dir = tmp.Path();
    const std::wstring path = (dir / "export.txt").wstring();
    {
        std::shared_ptr<CVQStringsFileWriteI> writer;
        // No encoding is passed, and the file comes out as ANSI without a mark. Reading it back
        // therefore depends on the same code page being set.
        ASSERT_EQ(OpenStringsFileForWrite(path, writer), S_OK);
        ASSERT_EQ(writer->WriteLine(L"Caf\u00e9"), S_OK);
        ASSERT_EQ(writer->Close(), S_OK);
    }
    std::ifstream in(dir / "export.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "Caf\xE9\r\n"); // ANSI, no mark

    std::shared_ptr<CTextFileRead> reader;
    ASSERT_EQ(OpenTextFileForRead(path, reader), S_OK);
    std::wstring line;
    ASSERT_EQ(reader->ReadLine(line), S_OK);
    EXPECT_EQ(line, L"Caf\u00e9");
    // A missing file is told apart by its code, and the reader pointer passed in may already hold
    // an earlier reader.
    EXPECT_EQ(OpenTextFileForRead((dir / "missing.txt").wstring(), reader), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
}

TEST(VQTextConv, CodePagesAndLossless)
{
    // Each row is converted to wide text and back and must return the same bytes. The undefined
    // byte 0x81 becomes U+DC81, an escape that carries the byte in its low half, so even that row
    // loses nothing.
    struct Case {
        UINT cp;
        std::string bytes;
        std::wstring wide;
    } cases[] = {
        {CP_ACP, "\x80\xE9", L"\u20ac\u00e9"},
        {CP_OEMCP, "\x82\xB0", L"\u00e9\u2591"},
        {CP_UTF8, "\xF0\x9F\x98\x80", L"\U0001F600"},
        {1251, "\xC0", L"\u0410"},
        {CP_ACP, "\x81x", L"\xDC81x"}, // undefined in windows-1252: kept as an escape
    };
    for (const auto& c : cases) {
        std::wstring wide = L"junk";
        ASSERT_TRUE(AnsiToWide(c.bytes, wide, c.cp)) << c.cp;
        EXPECT_EQ(wide, c.wide) << c.cp;
        std::string back = "junk";
        bool used = false;
        // The count includes the terminating zero: two bytes of text give 3.
        EXPECT_EQ(WideToAnsi(wide, back, c.cp, 0, &used), static_cast<int>(c.bytes.size() + 1));
        EXPECT_EQ(back, c.bytes) << c.cp;
        EXPECT_FALSE(used);
    }
    std::string out;
    bool used = false;
    // The character outside the code page is replaced by the given '#', which makes three bytes
    // and the terminating zero.
    EXPECT_EQ(WideToAnsi(L"a\u4e2db", out, CP_ACP, '#', &used), 4);
    EXPECT_EQ(out, "a#b");
    EXPECT_TRUE(used);
    std::wstring w;
    EXPECT_FALSE(AnsiToWide("x", w, 99999));

    // The same OEM byte now goes through another table: D5 is a dotless i in CP850. CP437 is set
    // again afterwards because later conversions in this process rely on it.
    ASSERT_TRUE(SetOemCodePageName("CP850"));
    EXPECT_TRUE(AnsiToWide("\xD5", w, CP_OEMCP));
    EXPECT_EQ(w, L"\u0131");
    ASSERT_TRUE(SetOemCodePageName("CP437"));

    // A setting iconv does not know is refused; the code page in use stays.
    EXPECT_FALSE(SetAnsiCodePageName("NO-SUCH-CODEPAGE"));
    EXPECT_FALSE(SetOemCodePageName(""));
    EXPECT_EQ(GetAnsiCodePageName(), "WINDOWS-1252");
    EXPECT_EQ(GetOemCodePageName(), "CP437");
    EXPECT_TRUE(AnsiToWide("\x80", w, CP_ACP));
    EXPECT_EQ(w, L"\u20ac");
    // The number holds blue, green and red from high to low, as a Windows COLORREF does, while
    // HTML wants red first. So F0 DF D2 turns into D2 DF F0.
    EXPECT_EQ(ColorToHtml(0xF0DFD2), L"#D2DFF0");
}

// The code-page settings are process-wide: conversions on worker threads go on while the
// settings change.
TEST(VQTextConv, ConversionsOnThreadsWhileSettingsChange)
{
        // The workers only count mismatches, and the count is checked once on the main thread
        // after they have been joined.
        std::atomic<int> wrong{0};
    std::vector<std::jthread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            // Each worker has its own strings, so the code-page settings are the only state the
            // threads share here.
            std::wstring wide;
            std::string back;
            for (int i = 0; i < 2000; ++i) {
                // The workers convert through the ANSI page while the other thread changes the OEM
                // page, so a change to one must never show in the other. The expected 5 is four
                // bytes and the terminating zero.
                if (!AnsiToWide("caf\xE9", wide, CP_ACP) || wide != L"caf\u00e9" ||
                    WideToAnsi(wide, back, CP_ACP) != 5 || back != "caf\xE9")
                    ++wrong;
            }
        });
    }
    // The stop request is looked at only between full rounds of both names, so the last name set
    // is always CP437, as the final check expects.
    std::jthread setter([](std::stop_token stop) {
        while (!stop.stop_requested())
            for (const char* name : {"CP850", "CP437"})
                SetOemCodePageName(name);
    });
    // The workers are joined first, which keeps the settings changing for as long as conversions
    // run.
    for (auto& w : workers)
        w.join();
    setter.request_stop();
    setter.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(GetOemCodePageName(), "CP437");
}

} // namespace

namespace {

class CQueryDouble : public RKGenSearch::CQueryGenI {
public:
    // Stores the condition and returns its index, so the first call gives 0 and the second 1. The
    // test uses this to see that the helpers pass the value on.
    LONG AddCondition(const RKGenSearch::SQueryCondition& c) override
    {
        conditions.push_back(c);
        return static_cast<LONG>(conditions.size() - 1);
    }
    std::vector<RKGenSearch::SQueryCondition> conditions;
};

TEST(QueryTermHelpers, BuildConditionsWithOperator)
{
    // The short form adds a condition with operator 0; the other form takes the operator as its
    // last argument.
    CQueryDouble q;
    EXPECT_EQ(AddQueryTerm(q, L"CatEngineVersion", L"2.0"), 0);
    EXPECT_EQ(AddQueryTermOfKind(q, L"Name", L"abc", 1), 1);
    ASSERT_EQ(q.conditions.size(), 2u);
    EXPECT_EQ(q.conditions[0].field, L"CatEngineVersion");
    EXPECT_EQ(q.conditions[0].value, L"2.0");
    EXPECT_EQ(q.conditions[0].op, 0);
    EXPECT_EQ(q.conditions[1].op, 1);
}

} // namespace
