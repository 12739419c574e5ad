/*
 * Checks the text form of the settings store in both directions: FormatStore turns a tree of keys
 * and values into text, and ParseStore builds such a tree from text. Most tests pass data through
 * both and compare what comes back, while others feed hand-written text to the parser alone. Two
 * rules run through them: unusable values are dropped without failing the parse, whereas a key
 * nested too deeply makes it throw. Trees far beyond that depth must still be copied and freed.
 */
#include "core/settings/VQSettingsStoreFormat.h"

#include "core/errors/VQError.h"
#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

using namespace VQSettingsStore;

namespace {

TEST(SettingsStoreFormat, TextsRoundTripThroughTheFile)
{
    // These texts hold characters with a meaning in the format, such as percent, equals, brackets,
    // line breaks and outer blanks, plus an embedded NUL (hence the length of 10) and a lone
    // surrogate that has no valid UTF-8 form.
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
        // The prefix keeps the key name from being empty. The value below it takes the text as its
        // bare name, so the empty value name is covered too.
        SKeyNode* key = root.FindOrAddChild(c.empty() ? L"k" : L"k" + c);
        key->values.push_back(entry(c, REG_SZ, StringToData(c)));
        key->values.push_back(entry(L"n" + c, REG_DWORD, DwordToData(7)));
    }
    const std::string text = FormatStore(root);
    const auto back = ParseStore(text);
    // Must hold before the loop indexes the children, which are expected in the order they were
    // added.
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
    // Both key lines differ in case and depth but lead into the same branch, so one top-level key
    // results.
    ASSERT_EQ(root->children.size(), 1u);
    const SKeyNode* qb = root->FindChild(L"SOFTWARE")->FindChild(L"Quillbrook");
    ASSERT_NE(qb, nullptr);
    const SKeyNode* log = qb->FindChild(L"applog");
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->FindValue(L"LogLevel")->data, DwordToData(2));
    EXPECT_EQ(DataToString(log->FindValue(L"title")->data), L"My catalogue");
    // Hex digits may be of either case.
    EXPECT_EQ(log->FindValue(L"Placement")->data, (std::vector<BYTE>{0x2C, 0x00, 0xFF}));
    // Three hex digits do not make whole bytes, so the value is left out while the lines after it
    // are still read.
    EXPECT_EQ(log->FindValue(L"Odd"), nullptr);
    // Percent signs not followed by two hex digits stay in the text as they are.
    EXPECT_EQ(DataToString(log->FindValue(L"Broken")->data), L"%zz%4");
    EXPECT_EQ(qb->FindValue(L"Max")->data, DwordToData(0xFFFFFFFFu));
    // 4294967296 is one above the largest 32-bit value; it is dropped, not wrapped to 0.
    EXPECT_EQ(qb->FindValue(L"Over"), nullptr);
}

SValueEntry DwordEntry(const std::wstring& name, DWORD value)
{
    SValueEntry e;
    e.name = name;
    e.type = REG_DWORD;
    e.data = DwordToData(value);
    return e;
}

TEST(SettingsStoreFormat, EveryTrailingCarriageReturnIsStripped)
{
    // A hand-edited file whose key line ends in two CRs: the value below it belongs to that
    // key, now and after the file is written back.
    const std::string text = "[Key]\r\r\nstring A=1\r\n[Other]\r\nstring B=2\r\r\r\n";
    // The second form is the text after one parse and one write, so both must give the same tree.
    for (const std::string& form : {text, FormatStore(*ParseStore(text))}) {
        const auto root = ParseStore(form);
        ASSERT_EQ(root->children.size(), 2u) << form;
        // If the key line were not recognised, value A would end up here on the root.
        EXPECT_TRUE(root->values.empty()) << form;
        ASSERT_NE(root->FindChild(L"Key")->FindValue(L"A"), nullptr) << form;
        EXPECT_EQ(DataToString(root->FindChild(L"Other")->FindValue(L"B")->data), L"2") << form;
    }
}

TEST(SettingsStoreFormat, KeysDeeperThanTheLimitAreRefusedNamingTheLine)
{
    // A depth of 3 gives the line "[a\a\a]".
    auto keyLine = [](std::size_t depth) {
        std::string line = "[a";
        for (std::size_t i = 1; i < depth; ++i)
            line += "\\a";
        return line + "]\n";
    };
    // Exactly the limit is still accepted.
    const auto deepest = ParseStore(keyLine(kMaxKeyDepth));
    std::size_t depth = 0;
    for (const SKeyNode* n = deepest.get(); !n->children.empty(); n = n->children.front().get())
        ++depth;
    EXPECT_EQ(depth, kMaxKeyDepth);

    // 100,000 levels: 200 KB of text.
    try {
        // The deep key stands between two good lines, so the message has to name the second line
        // and not the first or last.
        ParseStore("dword A=1\n" + keyLine(100000) + "dword B=2\n");
        FAIL() << "no error";
    } catch (const CVQError& e) {
        EXPECT_EQ(e.GetCode(), HRESULT_FROM_WIN32(ERROR_INVALID_DATA));
        EXPECT_NE(e.GetDescription().find(L"line 2"), std::wstring::npos) << qbwin::WideToUtf8(e.GetDescription());
    }
}

TEST(SettingsStoreFormat, DeepTreesFormatCloneAndFreeWithoutRecursion)
{
    // Deeper than any stack would take one frame per level.
    auto root = std::make_unique<SKeyNode>();
    SKeyNode* node = root.get();
    // Each step adds a child to the node made just before, which gives a single chain.
    for (int i = 0; i < 200000; ++i)
        node = node->FindOrAddChild(L"k");
    node->values.push_back(DwordEntry(L"leaf", 1));
    auto copy = root->Clone();
    std::size_t depth = 0;
    const SKeyNode* n = copy.get();
    for (; !n->children.empty(); n = n->children.front().get())
        ++depth;
    EXPECT_EQ(depth, 200000u);
    ASSERT_NE(n->FindValue(L"leaf"), nullptr);
    // Both trees are freed inside the test on purpose: nested owning pointers would otherwise use
    // stack for each of the 200,000 levels.
    root.reset();
    copy.reset();

    // Formatting writes each key's full path: a chain within the limit comes back whole.
    SKeyNode chain;
    node = &chain;
    // Numbered names make a lost or swapped level show up as a failed look-up at that index.
    for (std::size_t i = 0; i < kMaxKeyDepth; ++i)
        node = node->FindOrAddChild(L"k" + std::to_wstring(i));
    node->values.push_back(DwordEntry(L"leaf", 9));
    const auto back = ParseStore(FormatStore(chain));
    const SKeyNode* k = back.get();
    for (std::size_t i = 0; i < kMaxKeyDepth; ++i) {
        k = k->FindChild(L"k" + std::to_wstring(i));
        ASSERT_NE(k, nullptr) << i;
    }
    ASSERT_NE(k->FindValue(L"leaf"), nullptr);
    EXPECT_EQ(k->FindValue(L"leaf")->data, DwordToData(9));
}

} // namespace
