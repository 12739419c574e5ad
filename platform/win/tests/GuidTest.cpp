/*
 * Checks GUID parsing, printing, byte layout and creation.
 */
#include "platform/win/Guid.h"

#include <gtest/gtest.h>

TEST(Guid, BraceTextRoundTripsInWindowsByteLayout)
{
    const std::wstring text = L"{34E57C71-F7C9-4DEC-965C-17A76DF2F8F6}";
    auto g = qbwin::GuidFromString(text);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Data1, 0x34E57C71u);
    EXPECT_EQ(g->Data2, 0xF7C9u);
    EXPECT_EQ(g->Data4[0], 0x96);
    EXPECT_EQ(qbwin::GuidToString(*g), text);
    const auto bytes = qbwin::GuidToBytes(*g);
    EXPECT_EQ(bytes[0], 0x71); // Data1 little-endian
    EXPECT_EQ(bytes[3], 0x34);
    EXPECT_EQ(bytes[8], 0x96); // Data4 as written
    EXPECT_EQ(qbwin::GuidFromBytes(bytes.data()), *g);
    // Lowercase digits are accepted and give the same value, though printing uses uppercase.
    EXPECT_EQ(qbwin::GuidFromString(L"{34e57c71-f7c9-4dec-965c-17a76df2f8f6}"), g);
}

TEST(Guid, MalformedTextIsRefused)
{
    // In order: empty, no braces, one digit short, a non-hex digit, and a wrong separator.
    for (const wchar_t* bad : {L"", L"34E57C71-F7C9-4DEC-965C-17A76DF2F8F6", L"{34E57C71-F7C9-4DEC-965C-17A76DF2F8F}",
                               L"{34E57C71-F7C9-4DEC-965C-17A76DF2F8FG}", L"{34E57C71xF7C9-4DEC-965C-17A76DF2F8F6}"})
        EXPECT_FALSE(qbwin::GuidFromString(bad)) << bad;
}

TEST(Guid, CreatedGuidsDifferAndAreVersion4)
{
    const GUID a = qbwin::CreateGuid();
    const GUID b = qbwin::CreateGuid();
    EXPECT_NE(a, b);
    // The top four bits of Data3 hold the version; 0x4DEC, for example, would give 4.
    EXPECT_EQ(a.Data3 >> 12, 4);
}
