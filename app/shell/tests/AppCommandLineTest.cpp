#include "app/shell/application/CVQCommandLineInfo.h"

#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

TEST(AppCommandLine, SwitchesAndFiles)
{
    ScopedTempDir dir;
    dir.Write("data", "");
    const std::wstring existing = dir.WPath("data");
    const struct {
        std::vector<std::wstring> args;
        bool splash;
        std::wstring file;
    } cases[] = {
        {{}, true, L""},
        {{L"/NOSPLASH", L"/media/discs/x.vqdb"}, false, L"/media/discs/x.vqdb"},
        {{L"-nosplash"}, false, L""},
        {{L"-NoSplash", L"a.vqdb"}, false, L"a.vqdb"},
        {{L"/nosplash"}, false, L""},
        // Without a switch mark the word is a file name.
        {{L"nosplash"}, true, L"nosplash"},
        // Other switches are ignored; the last file wins.
        {{L"first.vqdb", L"-x", L"/help", L"second.vqdb"}, true, L"second.vqdb"},
        {{L"-nosplashes", L"--nosplash"}, true, L""},
        // A path from the root is a file, also when it has a single part that exists.
        {{L"/tmp/nosplash"}, true, L"/tmp/nosplash"},
        {{existing}, true, existing},
        {{L"-"}, true, L"-"},
    };
    for (const auto& c : cases) {
        CVQCommandLineInfo info;
        info.Parse(c.args);
        std::wstring joined;
        for (const auto& a : c.args)
            joined += a + L" ";
        EXPECT_EQ(info.m_bShowSplash, c.splash) << joined;
        EXPECT_EQ(info.m_strFileName, c.file) << joined;
    }
}

TEST(AppCommandLine, RelativeNamesAreTakenFromTheCurrentFolder)
{
    const struct {
        const wchar_t* file;
        const wchar_t* path;
    } cases[] = {
        {L"", L""},
        {L"nosplash", L"/home/ann/nosplash"},
        {L"discs/x.vqdb", L"/home/ann/discs/x.vqdb"},
        {L"/srv/x.vqdb", L"/srv/x.vqdb"},
    };
    for (const auto& c : cases) {
        CVQCommandLineInfo info;
        info.m_strFileName = c.file;
        EXPECT_EQ(info.GetFilePath(L"/home/ann"), c.path) << c.file;
    }
}
