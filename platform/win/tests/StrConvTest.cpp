#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

using namespace qbwin;

TEST(StrConv, Utf8RoundTripsIncludingOutsideTheBmp)
{
    const std::wstring text = L"Caf\u00e9 \u65e5\u672c \U0001F600";
    const std::string utf8 = WideToUtf8(text);
    EXPECT_EQ(utf8, "Caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80");
    EXPECT_EQ(Utf8ToWide(utf8), text);
    EXPECT_TRUE(IsValidUtf8(utf8));
}

TEST(StrConv, InvalidUtf8BytesSurviveARoundTrip)
{
    struct Case { std::string bytes; };
    const Case cases[] = {
        {"\xff"},                 // never valid
        {"abc\xe9" "def"},        // Latin-1 name
        {"\xc0\xaf"},             // overlong slash
        {"\xed\xa0\x80"},         // encoded surrogate
        {"\xf0\x9f\x98"},         // truncated sequence
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(IsValidUtf8(c.bytes));
        const std::wstring wide = Utf8ToWide(c.bytes);
        EXPECT_EQ(WideToUtf8(wide), c.bytes);
        for (wchar_t ch : wide)
            EXPECT_NE(ch, L'/'); // an overlong slash never becomes a separator
    }
}

TEST(StrConv, Utf16CountsUnitsNotCharacters)
{
    const std::wstring text = L"a\U0001F600";
    EXPECT_EQ(Utf16Length(text), 3u);
    const auto bytes = WideToUtf16LEBytes(text, true);
    const std::vector<std::uint8_t> expected = {0x61, 0x00, 0x3D, 0xD8, 0x00, 0xDE, 0x00, 0x00};
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(Utf16LEBytesToWide(bytes.data(), bytes.size()), text);
    EXPECT_EQ(Utf16ToWide(WideToUtf16(text)), text);
}

// UTF-16 from a file or a catalogue may hold lone surrogates; the text made from it must
// never turn into malformed UTF-8 on its way to SQLite or XML.
TEST(StrConv, LoneSurrogatesInUtf16BecomeReplacementCharacters)
{
    struct Case { std::u16string units; std::wstring wide; };
    const Case cases[] = {
        {u"a\xD800", L"a\uFFFD"},                       // high surrogate at the end
        {u"\xDC00z", L"\uFFFDz"},                       // low surrogate alone
        {u"\xDE00\xD83D", L"\uFFFD\uFFFD"},             // a pair in the wrong order
        {u"\xD83D\xD83D\xDE00", L"\uFFFD\U0001F600"},   // a high one before a whole pair
        {u"x\xDCE9y", L"x\uFFFDy"},                     // what a byte escape would be
    };
    for (const auto& c : cases) {
        const std::wstring wide = Utf16ToWide(c.units);
        EXPECT_EQ(wide, c.wide);
        EXPECT_TRUE(IsValidUtf8(WideToUtf8(wide)));
        std::vector<std::uint8_t> le;
        for (char16_t u : c.units) {
            le.push_back(static_cast<std::uint8_t>(u & 0xFF));
            le.push_back(static_cast<std::uint8_t>(u >> 8));
        }
        EXPECT_EQ(Utf16LEBytesToWide(le.data(), le.size()), c.wide);
    }
}

// A file name that is not UTF-8 keeps its bytes through wide text, and through the
// UTF-16 form the program writes itself (settings values).
TEST(StrConv, FileNameBytesSurviveTheProgramsOwnUtf16)
{
    const std::string name = "caf\xe9-\xff\x80.txt";
    const std::wstring wide = Utf8ToWide(name);
    EXPECT_EQ(wide, std::wstring(L"caf\xDCE9-\xDCFF\xDC80.txt"));
    EXPECT_EQ(WideToUtf8(wide), name);
    const std::wstring back = Utf16ToWide(WideToUtf16(wide), LoneSurrogates::KeepByteEscapes);
    EXPECT_EQ(WideToUtf8(back), name);
    // Only byte escapes are kept; any other lone surrogate still becomes U+FFFD.
    EXPECT_EQ(Utf16ToWide(u"\xDC7F\xD800", LoneSurrogates::KeepByteEscapes), L"\uFFFD\uFFFD");
    // Messages are always well-formed.
    EXPECT_EQ(WideToWellFormedUtf8(wide), "caf\xef\xbf\xbd-\xef\xbf\xbd\xef\xbf\xbd.txt");
}

TEST(StrConv, ByteEscapeIsOneCharacterPerByte)
{
    for (int b = 0; b < 256; ++b) {
        const wchar_t c = EscapeByte(static_cast<unsigned char>(b));
        EXPECT_EQ(static_cast<char32_t>(c), 0xDC00u + static_cast<unsigned>(b));
        EXPECT_EQ(EscapedByte(c), b);
    }
    for (wchar_t c : {L'a', static_cast<wchar_t>(0xDBFF), static_cast<wchar_t>(0xDD00), L'\uFFFD'})
        EXPECT_EQ(EscapedByte(c), -1);
    // An escape of an ASCII byte is not written back as that byte: it would read as text.
    EXPECT_EQ(WideToUtf8(std::wstring(1, EscapeByte('/'))), "\xef\xbf\xbd");
}
