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
