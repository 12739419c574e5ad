// The web-link list files of the web-link import.
#include "services/commands/links/LinkListFile.h"

#include "core/files/CVQFileMemImpl.h"

#include <gtest/gtest.h>

namespace {

TEST(LinkListFile, KeepsTheLinesWithAnAddress)
{
    const std::string text = "see http://example.com/a the docs\nnothing here\nwww.test.org\n";
    auto file = std::make_shared<CVQFileMemImpl>();
    file->Write(reinterpret_cast<const BYTE*>(text.data()), static_cast<DWORD>(text.size()));
    file->Seek(0, FILE_BEGIN);
    std::vector<std::pair<std::wstring, std::wstring>> links;
    ASSERT_EQ(ReadLinkListFile(file, links), S_OK);
    const std::vector<std::pair<std::wstring, std::wstring>> expected{{L"http://example.com/a", L"the docs"},
                                                                      {L"www.test.org", L""}};
    EXPECT_EQ(links, expected);
    EXPECT_EQ(ReadLinkListFile(nullptr, links), E_FAIL);
}

} // namespace
