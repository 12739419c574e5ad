#include "core/settings/VQSettingsStoreFormat.h"

#include <gtest/gtest.h>

using namespace VQSettingsStore;

namespace {

TEST(SettingsStoreFormat, TextsRoundTripThroughTheFile)
{
    const std::wstring cases[] = {
        L"", L"plain", L" lead", L"trail\t", L"100%", L"%41", L"a=b", L"[section]", L"line\nbreak\r",
        L"\u00fcml\u00e4ut \u4e2d", L"\U0001F600", std::wstring(L"nul\0inside", 10), L"bad\xDCFFutf8", L"#not a comment",
    };
    auto entry = [](std::wstring name, DWORD type, std::vector<BYTE> data) {
        SValueEntry e;
        e.name = std::move(name);
        e.type = type;
        e.data = std::move(data);
        return e;
    };
    SKeyNode root;
    for (const std::wstring& c : cases) {
        SKeyNode* key = root.FindOrAddChild(c.empty() ? L"k" : L"k" + c);
        key->values.push_back(entry(c, REG_SZ, StringToData(c)));
        key->values.push_back(entry(L"n" + c, REG_DWORD, DwordToData(7)));
    }
    const std::string text = FormatStore(root);
    const auto back = ParseStore(text);
    ASSERT_EQ(back->children.size(), std::size(cases)) << text;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const SKeyNode& key = *back->children[i];
        const std::wstring& c = cases[i];
        ASSERT_EQ(key.values.size(), 2u) << i;
        EXPECT_TRUE(key.values[0].known);
        EXPECT_EQ(key.values[0].name, c) << i;
        EXPECT_EQ(DataToString(key.values[0].data), c) << i;
        EXPECT_EQ(key.values[1].name, L"n" + c) << i;
        EXPECT_EQ(key.values[1].data, DwordToData(7)) << i;
    }
    // One line per key and per value: nothing escaped leaks a line break.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 3 * static_cast<long>(std::size(cases)));
}

TEST(SettingsStoreFormat, ReadsTheDocumentedForm)
{
    const auto root = ParseStore("[Software\\Quillbrook\\AppLog]\n"
                                 "dword LogLevel=2\n"
                                 "string Title=My catalogue\n"
                                 "binary Placement=2C00ff\n"
                                 "binary Odd=abc\n"
                                 "string Broken=%zz%4\n"
                                 "[software\\quillbrook]\n"
                                 "dword Max=0xFFFFFFFF\n"
                                 "dword Over=4294967296\n");
    ASSERT_EQ(root->children.size(), 1u);
    const SKeyNode* qb = root->FindChild(L"SOFTWARE")->FindChild(L"Quillbrook");
    ASSERT_NE(qb, nullptr);
    const SKeyNode* log = qb->FindChild(L"applog");
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->FindValue(L"LogLevel")->data, DwordToData(2));
    EXPECT_EQ(DataToString(log->FindValue(L"title")->data), L"My catalogue");
    EXPECT_EQ(log->FindValue(L"Placement")->data, (std::vector<BYTE>{0x2C, 0x00, 0xFF}));
    EXPECT_EQ(log->FindValue(L"Odd"), nullptr);
    EXPECT_EQ(DataToString(log->FindValue(L"Broken")->data), L"%zz%4");
    EXPECT_EQ(qb->FindValue(L"Max")->data, DwordToData(0xFFFFFFFFu));
    EXPECT_EQ(qb->FindValue(L"Over"), nullptr);
}

} // namespace
