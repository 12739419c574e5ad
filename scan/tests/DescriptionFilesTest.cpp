/*
 * Feeds byte strings, through files held in memory, to the readers of description lists and notes,
 * and compares the wide text that comes out. FileOf turns bytes into a rewound file and ListOf
 * runs the list reader over it, so most cases are plain tables of bytes and expected text. The
 * cases cover quoting, line ends, the choice between the ANSI, OEM and UTF-8 encodings, duplicate
 * names, and the limits on line, description and file size. A file that fails on its second read
 * shows that an I/O error is thrown and not taken for the end of the list.
 */
#include "scan/descriptions/DescriptionFiles.h"

#include "core/files/CVQFileMemImpl.h"
#include "core/errors/VQError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VQScan;

namespace {

std::shared_ptr<CVQFileI> FileOf(const std::string& bytes)
{
    auto file = std::make_shared<CVQFileMemImpl>();
    if (!bytes.empty())
        file->Write(bytes.data(), static_cast<DWORD>(bytes.size()), nullptr);
    // Writing leaves the position behind the last byte; without this step the reader would start
    // at the end and see an empty file.
    file->Seek(0, FILE_BEGIN);
    return file;
}

CDescriptionMap ListOf(const std::string& bytes)
{
    CDescriptionMap map;
    ReadDescriptionList(*FileOf(bytes), map);
    return map;
}

// A file whose reads fail after the first block.
class CFailingDescFile : public CVQFileMemImpl {
public:
    using CVQFileI::Read;
    // The counter goes up on every call, so the first read delivers real data and each later one
    // fails, even if the caller tries again.
    HRESULT Read(void* buffer, DWORD count, DWORD* read) override
    {
        if (m_reads++ > 0)
            return HRESULT_FROM_WIN32(ERROR_READ_FAULT);
        return CVQFileMemImpl::Read(buffer, count, read);
    }

private:
    int m_reads = 0;
};

TEST(DescriptionFilesTest, LinesOfADescriptionList)
{
    struct Case {
        const char* line;
        const wchar_t* name; // nullptr: the line gives no entry
        const wchar_t* description;
    };
    const Case cases[] = {
        {"plain.txt A plain description", L"plain.txt", L"A plain description"},
        {"\"with space.txt\"  Quoted name", L"with space.txt", L"Quoted name"},
        {"\"glued.txt\"right after the quote", L"glued.txt", L"right after the quote"},
        {"several.txt \t   blanks before  ", L"several.txt", L"blanks before"},
        {"  \tindented.txt text", L"indented.txt", L"text"},
        {"tabbed.txt\ttext", L"tabbed.txt", L"text"},
        {"lonely.txt", nullptr, nullptr},
        {"trailing.txt   ", nullptr, nullptr},
        {"\"unmatched.txt text", nullptr, nullptr},
        {"\"\" no name", nullptr, nullptr},
        {"   \t  ", nullptr, nullptr},
        // The name in the ANSI code page, the description in the OEM one: 0xE9 is e-acute in
        // windows-1252 and theta in cp437, 0x82 is e-acute in cp437.
        {"caf\xE9.txt \x82t\xE9", L"caf\u00E9.txt", L"\u00E9t\u0398"},
        {"box.txt \xC9\xCD\xBB \xB3 \xC8\xCD\xBC", L"box.txt", L"\u2554\u2550\u2557 \u2502 \u255A\u2550\u255D"},
        // A line that is valid UTF-8 beyond ASCII is read as UTF-8, name and description.
        {"na\xC3\xAFve.txt \xC3\x9Cnic\xC3\xB6" "de", L"na\u00EFve.txt", L"\u00DCnic\u00F6de"},
    };
    for (const Case& c : cases) {
        std::wstring name, description;
        const bool parsed = ParseDescriptionLine(c.line, false, name, description);
        EXPECT_EQ(parsed, c.name != nullptr) << c.line;
        // A line without an entry leaves nothing to compare, and a null name must not reach the
        // string comparison.
        if (parsed && c.name) {
            EXPECT_EQ(name, c.name) << c.line;
            EXPECT_EQ(description, c.description) << c.line;
        }
    }
}

TEST(DescriptionFilesTest, AListKeepsTheFirstDescriptionOfANameWhateverItsCase)
{
    // The seven lines mix CR LF, LF, a lone CR and no line end at all. If the lone CR did not end
    // its line, "second.txt" would become part of the description of "lonely.txt".
    const CDescriptionMap map = ListOf("first.txt One\r\n"
                                       "\r\n"
                                       "FIRST.TXT Two\n"
                                       "lonely.txt\r"
                                       "second.txt Three\n"
                                       "\"unmatched Four\n"
                                       "last.txt Five without a line end");
    const CDescriptionMap expected = {
        {L"first.txt", L"One"}, {L"second.txt", L"Three"}, {L"last.txt", L"Five without a line end"}};
    EXPECT_EQ(map, expected);
    // The lookup in a third spelling shows that the map itself compares names without regard to
    // case, not only the reader that fills it.
    ASSERT_NE(map.find(L"First.Txt"), map.end());
    EXPECT_EQ(map.find(L"First.Txt")->second, L"One");
}

TEST(DescriptionFilesTest, AByteOrderMarkMakesTheWholeListUtf8)
{
    // The second line alone would not pass for UTF-8 (0xE9 ends it), but the mark says so.
    const CDescriptionMap map = ListOf("\xEF\xBB\xBF" "a.txt \xC3\xA9t\xC3\xA9\nb.txt x\xE9");
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at(L"a.txt"), L"\u00E9t\u00E9");
    // The 0xE9 at the end has no continuation bytes, so UTF-8 decoding puts the replacement
    // character in its place.
    EXPECT_EQ(map.at(L"b.txt"), L"x\uFFFD");
}

TEST(DescriptionFilesTest, LongDescriptionsAreCutAndHugeLinesStayBounded)
{
    const std::string longText(kMaxDescriptionChars + 100, 'd');
    // The line is over three times the byte limit. Its excess has to be skipped up to the line
    // feed: if it were taken as further lines, the map could hold more than three entries or lose
    // "after.txt".
    std::string huge = "huge.txt " + std::string(kMaxDescriptionLineBytes * 3, 'h') + "\nafter.txt fine\n";
    const CDescriptionMap map = ListOf("long.txt " + longText + "\n" + huge);
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map.at(L"long.txt"), std::wstring(kMaxDescriptionChars, L'd'));
    EXPECT_EQ(map.at(L"huge.txt"), std::wstring(kMaxDescriptionChars, L'h'));
    EXPECT_EQ(map.at(L"after.txt"), L"fine");
}

TEST(DescriptionFilesTest, NotesTextEndsEveryLineWithALineFeed)
{
    struct Case {
        std::string bytes;
        std::wstring text;
    };
    const Case cases[] = {
        {"", L""},
        {"Line one\r\nLine two\r\n", L"Line one\nLine two\n"},
        {"Line one\n\nLine three", L"Line one\n\nLine three\n"},
        // cp437 box drawing, as such files are usually framed.
        {"\xC9\xCD\xBB\r\n\xC8\xCD\xBC\r\n", L"\u2554\u2550\u2557\n\u255A\u2550\u255D\n"},
        // UTF-8 by its mark or by being valid.
        {"\xEF\xBB\xBF\xE2\x95\x94\n", L"\u2554\n"},
        {"caf\xC3\xA9\n", L"caf\u00E9\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadNotesText(*FileOf(c.bytes)), c.text) << c.bytes;
}

TEST(DescriptionFilesTest, NotesFilesAreReadUpToTheLimit)
{
    const std::string line(1000, 'n');
    std::string bytes;
    while (bytes.size() <= static_cast<std::size_t>(kMaxNotesFileBytes) * 2)
        bytes += line + "\n";
    const std::wstring text = ReadNotesText(*FileOf(bytes));
    // Whole lines only, within the limit.
    EXPECT_LE(text.size(), static_cast<std::size_t>(kMaxNotesFileBytes));
    // Only the line that crosses the limit may be missing. A line takes 1001 characters with its
    // line feed, so the text is at most 1001 short of the limit.
    EXPECT_GT(text.size(), static_cast<std::size_t>(kMaxNotesFileBytes) - line.size() - 2);
    EXPECT_EQ(text.size() % (line.size() + 1), 0u);
    EXPECT_EQ(text.back(), L'\n');
}

TEST(DescriptionFilesTest, AFailingReadIsThrown)
{
    auto file = std::make_shared<CFailingDescFile>();
    // Large enough that the list reader has to read a second time, which is the call that fails.
    const std::string bytes(40000, 'x');
    file->Write(bytes.data(), static_cast<DWORD>(bytes.size()), nullptr);
    file->Seek(0, FILE_BEGIN);
    CDescriptionMap map;
    EXPECT_THROW(ReadDescriptionList(*file, map), CVQError);
}

} // namespace
