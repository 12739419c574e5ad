/*
 * Checks the display texts of four property formatters. Their type codes are read through the
 * common interface, while Format is called on the concrete classes, since its parameters differ:
 * it returns the text for a bool and fills a string for the others.
 */
#include "core/formatters/VQPropFormatters.h"

#include <gtest/gtest.h>

#include <memory>

using namespace MLHlpr;

TEST(PropFormatters, TypeCodesThroughTheInterface)
{
    std::unique_ptr<CPropFormatterI> formatters[] = {
        std::make_unique<CPropFormatterBoolImpl>(), std::make_unique<CPropFormatterMP3LenImpl>(),
        std::make_unique<CPropFormatterImgResolutionImpl>(), std::make_unique<CPropFormatterFileSizeImpl>()};
    // The codes run upward from 5001 in the order of the array, so the file size formatter has
    // 5004.
    DWORD expected = 5001;
    for (const auto& f : formatters)
        EXPECT_EQ(f->GetFormatterType(), expected++);
    EXPECT_EQ(CPropFormatterBoolImpl().Format(true), L"Yes");
    EXPECT_EQ(CPropFormatterBoolImpl().Format(false), L"No");
}

TEST(PropFormatters, AudioLength)
{
    // Hours appear only from 3600 seconds on and are neither padded nor wrapped into days: 90061
    // seconds give 25:01:01.
    struct Case {
        DWORD seconds;
        const wchar_t* text;
    } cases[] = {
        {0, L"00:00"},       {65, L"01:05"},        {3599, L"59:59"},          {3600, L"1:00:00"},
        {3725, L"1:02:05"},  {90061, L"25:01:01"},  {0xFFFFFFFFu, L"1193046:28:15"},
    };
    for (const Case& c : cases) {
        std::wstring text = L"stale";
        CPropFormatterMP3LenImpl().Format(c.seconds, text);
        EXPECT_EQ(text, c.text) << c.seconds;
    }
}

TEST(PropFormatters, Resolution)
{
    std::wstring text;
    CPropFormatterImgResolutionImpl().Format(1024, 768, text);
    EXPECT_EQ(text, L"1024x768");
    CPropFormatterImgResolutionImpl().Format(-1, 0, text);
    EXPECT_EQ(text, L"-1x0");
}

TEST(PropFormatters, FileSize)
{
    // Three digits are kept and the rest is cut: 12345 / 1024 = 12.05 shows as 12.0. A value of
    // 1023 KB would need four digits, so it moves up to 0.99 MB.
    struct Case {
        std::uint64_t bytes;
        const wchar_t* text;
    } cases[] = {
        {0, L"0 bytes"},
        {1023, L"1023 bytes"},
        {1024, L"1.00 KB"},
        {1536, L"1.50 KB"},
        {2047, L"1.99 KB"}, // cut, not rounded
        {12345, L"12.0 KB"},
        {123456, L"120 KB"},
        {1023 * 1024, L"0.99 MB"},
        {1024 * 1024, L"1.00 MB"},
        {5ull << 30, L"5.00 GB"},
        {UINT64_MAX, L"15.9 EB"},
    };
    for (const Case& c : cases) {
        std::wstring text;
        CPropFormatterFileSizeImpl().Format(c.bytes, text);
        EXPECT_EQ(text, c.text) << c.bytes;
        EXPECT_LE(text.size(), 19u);
    }
}
