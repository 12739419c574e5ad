/*
 * Checks how CLangManager builds its language list from langref.xml and how a switch of language
 * changes what LoadResStringOrThrow returns. Each test runs on a temporary folder with small
 * string tables, which the fixture makes the resource folder before loading the modules. The
 * current strings are shared by the whole process, so the fixture resets them before each test.
 * The last test reads strings on several threads while the language is being switched.
 */
#include "core/resources/CLangManager.h"
#include "core/resources/CResModules.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "platform/win/StrConv.h"
#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using MLHlpr::CLangManager;
using MLHlpr::SLangInfo;

// English (1033) has the strings 200 and 201, while German and French have only 200. The tests use
// this gap to tell which table answers.
class LangManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_dir.Write("strings-common.xml", "<strings/>");
        m_dir.Write("strings-1033.xml", "<strings><string id=\"200\">Open</string>"
                                        "<string id=\"201\">Close</string></strings>");
        // The literal is split after \x96 because a hex escape takes in every hex digit that
        // follows, so the "ff" of "ffnen" would become part of it.
        m_dir.Write("strings-1031.xml", "<strings><string id=\"200\">\xC3\x96" "ffnen</string></strings>");
        m_dir.Write("strings-1036.xml", "<strings><string id=\"200\">Ouvrir</string></strings>");
        m_dir.Write("outside.xml", "<strings/>");
        // The folder has to be set before the modules load from it. Clearing the current strings
        // afterwards drops a table that an earlier test may have left selected.
        SetRCDllFolder(m_dir.WPath());
        LoadResourceModules();
        GetResModules().SetCurrentStrings(nullptr);
    }
    // Runs before m_dir is destroyed, so the resource folder setting does not outlive the folder
    // it names.
    void TearDown() override { SetRCDllFolder(L""); }
    ScopedTempDir m_dir;
};

TEST_F(LangManagerTest, WithoutLangrefOnlyEnglish)
{
    CLangManager manager;
    // The return value tells whether langref.xml could be used, not whether the list has entries:
    // English is there either way and takes the start index 40.
    EXPECT_FALSE(manager.LoadLanguages(m_dir.WPath(), 40));
    ASSERT_EQ(manager.GetLanguages().size(), 1u);
    const SLangInfo& english = manager.GetLanguages()[0];
    EXPECT_EQ(english.language, L"English (GB/US)");
    EXPECT_EQ(english.langId, 1033u);
    EXPECT_EQ(english.index, 40u);
    EXPECT_TRUE(english.resourceFile.empty());
    EXPECT_TRUE(english.langCode.empty());
    EXPECT_EQ(english.flagImage, m_dir.WPath("gbus.png"));
    EXPECT_FALSE(manager.IsLoaded());
}

TEST_F(LangManagerTest, ListKeepsOnlyUsableEntriesAndNumbersEveryElement)
{
    // Languages whose files are missing, or lie outside the folder, are not offered.
    m_dir.Write("sub/strings-1049.xml", "<strings/>");
    // Each entry that must be dropped has one flaw: a missing file, a path that leaves the folder
    // and comes back, a subfolder, an absolute flag path, or an id with letters after the digits.
    // The files for "Up" and "Sub" do exist, so those two are refused for the form of their paths.
    // The French entry gives its values as child elements instead of attributes.
    m_dir.Write("langref.xml",
                "<langref>"
                "<LangInfo Language=\"Deutsch\" RCFile=\"strings-1031.xml\" LangCode=\"de\" FlagImage=\"de.png\" "
                "LANGID=\"1031\"/>"
                "<LangInfo Language=\"Missing\" RCFile=\"strings-9999.xml\" FlagImage=\"x.png\" LANGID=\"9999\"/>"
                "<LangInfo Language=\"Up\" RCFile=\"../" + m_dir.Path().filename().string() +
                    "/outside.xml\" FlagImage=\"x.png\" LANGID=\"1\"/>"
                "<LangInfo Language=\"Sub\" RCFile=\"sub/strings-1049.xml\" FlagImage=\"x.png\" LANGID=\"1049\"/>"
                "<LangInfo Language=\"Flag\" RCFile=\"strings-1031.xml\" FlagImage=\"/etc/passwd\" LANGID=\"2\"/>"
                "<LangInfo Language=\"BadId\" RCFile=\"strings-1031.xml\" FlagImage=\"x.png\" LANGID=\"12ab\"/>"
                "<LangInfo><Language>Fran\xC3\xA7" "ais</Language><RCFile>strings-1036.xml</RCFile>"
                "<FlagImage>fr.png</FlagImage><LANGID>1036</LANGID></LangInfo>"
                "</langref>");
    CLangManager manager;
    ASSERT_TRUE(manager.LoadLanguages(m_dir.WPath(), 100));
    EXPECT_TRUE(manager.IsLoaded());
    const auto& list = manager.GetLanguages();
    // English at 100, German at 101 and French at 107.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].language, L"Deutsch");
    EXPECT_EQ(list[1].langCode, L"de");
    EXPECT_EQ(list[1].index, 101u);
    EXPECT_EQ(list[1].resourceFile, m_dir.WPath("strings-1031.xml"));
    EXPECT_EQ(list[1].flagImage, m_dir.WPath("de.png"));
    EXPECT_EQ(list[2].language, L"Fran\u00e7ais");
    EXPECT_EQ(list[2].index, 107u); // the skipped elements used up 102..106
    EXPECT_EQ(list[2].langId, 1036u);

    SLangInfo info;
    EXPECT_TRUE(manager.GetLangInfoByLangID(1036, info));
    EXPECT_EQ(info.index, 107u);
    // The index of a dropped element stays unused instead of passing to the next language.
    EXPECT_FALSE(manager.GetLangInfoByIndex(102, info));
    EXPECT_FALSE(manager.GetLangInfoByLangID(1049, info));
}

// The XML ends inside a tag, so parsing fails and the list is the same as without the file.
TEST_F(LangManagerTest, BrokenLangrefKeepsEnglish)
{
    m_dir.Write("langref.xml", "<langref><LangInfo Language=\"x\"");
    CLangManager manager;
    EXPECT_FALSE(manager.LoadLanguages(m_dir.WPath(), 1));
    EXPECT_EQ(manager.GetLanguages().size(), 1u);
}

TEST_F(LangManagerTest, SwitchingChangesTheStrings)
{
    m_dir.Write("langref.xml", "<langref>"
                               "<LangInfo Language=\"Deutsch\" RCFile=\"strings-1031.xml\" FlagImage=\"de.png\" "
                               "LANGID=\"1031\"/></langref>");
    CLangManager manager;
    // With the start index 0, English is 0 and German is 1.
    ASSERT_TRUE(manager.LoadLanguages(m_dir.WPath(), 0));
    EXPECT_EQ(LoadResStringOrThrow(200), L"Open");

    manager.SetLanguageByIndex(1);
    EXPECT_FALSE(GetResModules().UsesModuleStrings());
    EXPECT_EQ(LoadResStringOrThrow(200), L"\u00d6ffnen");
    EXPECT_THROW(LoadResStringOrThrow(201), CVQRCError); // the German table lacks it

    manager.SetLanguageByIndex(7); // no such entry: nothing changes
    EXPECT_EQ(LoadResStringOrThrow(200), L"\u00d6ffnen");

    manager.SetLanguageByIndex(0);
    // The English entry has no resource file, so choosing it returns to the strings of the
    // modules.
    EXPECT_TRUE(GetResModules().UsesModuleStrings());
    EXPECT_EQ(LoadResStringOrThrow(201), L"Close");

    // A table that went bad after the list was read is an internal error; the
    // current strings stay.
    m_dir.Write("strings-1031.xml", "broken");
    // German was already loaded once above, so this shows that a switch reads the file again
    // instead of keeping the earlier table.
    EXPECT_THROW(manager.SetLanguageByIndex(1), CVQError);
    EXPECT_EQ(LoadResStringOrThrow(200), L"Open");
}

TEST_F(LangManagerTest, ReadersOnOtherThreadsSeeOneLanguageOrTheOther)
{
    m_dir.Write("langref.xml", "<langref><LangInfo Language=\"Deutsch\" RCFile=\"strings-1031.xml\" "
                               "FlagImage=\"de.png\" LANGID=\"1031\"/></langref>");
    CLangManager manager;
    ASSERT_TRUE(manager.LoadLanguages(m_dir.WPath(), 0));
    std::atomic<int> bad{0};
    // Declared after bad, so the threads are joined before the counter they use is destroyed.
    std::vector<std::jthread> readers; // stopped and joined however the test ends
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&](std::stop_token stop) {
            while (!stop.stop_requested()) {
                // String 200 is in both tables. An exception for a missing string would leave the
                // thread function and end the process.
                const std::wstring text = LoadResStringOrThrow(200);
                if (text != L"Open" && text != L"\u00d6ffnen")
                    ++bad;
            }
        });
    }
    // Even rounds choose English and odd ones German.
    for (int i = 0; i < 200; ++i)
        manager.SetLanguageByIndex(static_cast<DWORD>(i % 2));
    // All readers are told to stop before the first join, so they finish side by side.
    for (auto& r : readers)
        r.request_stop();
    for (auto& r : readers)
        r.join();
    EXPECT_EQ(bad, 0);
}
