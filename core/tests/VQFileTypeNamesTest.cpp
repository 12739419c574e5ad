#include "core/desktop/VQFileTypeNames.h"

#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

std::optional<std::wstring> TypeName(const std::wstring& extension)
{
    std::wstring name = L"untouched";
    if (!GetFileTypeName(extension, name)) {
        EXPECT_EQ(name, L"untouched");
        return std::nullopt;
    }
    return name;
}

} // namespace

// The desktop's names of the types a file name's extension gives; a name the desktop's
// database knows under more than one type (".html" is also XHTML's) still has its first.
TEST(VQFileTypeNames, ExtensionsNameTheirTypes)
{
    const std::pair<const wchar_t*, std::optional<std::wstring>> cases[] = {
        {L".html", L"HTML document"},
        {L".HTM", L"HTML document"},
        {L".txt", L"plain text document"},
        {L".mp4", L"MPEG-4 video"},
        {L".webm", L"WebM video"},
        {L".qqq123", std::nullopt}, // unknown: nothing to show for it
        {L"", std::nullopt},
        {L".", std::nullopt},
    };
    for (const auto& [extension, name] : cases)
        EXPECT_EQ(TypeName(extension), name) << qbwin::WideToUtf8(extension);
}

TEST(VQFileTypeNames, MediaTypesNameTheirKinds)
{
    const std::pair<const char*, std::optional<std::wstring>> cases[] = {
        {"inode/symlink", L"symbolic link"},
        {"inode/fifo", L"pipe"},
        {"application/octet-stream", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [type, expected] : cases) {
        std::wstring name;
        const bool found = GetContentTypeName(type, name);
        EXPECT_EQ(found ? std::optional<std::wstring>(name) : std::nullopt, expected) << type;
    }
}
