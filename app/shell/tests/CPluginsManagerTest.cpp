/*
 * Checks how a plug-in manager turns the subkeys of the Plugins settings key into loaded shared
 * libraries. Each subkey's name must parse as a GUID, which then gives the library's file name in
 * the plug-in folder; an entry that fails is logged and skipped while Init still succeeds. The
 * tests add keys and files first, then call Init, and read the log last, because reading it closes
 * it.
 */
#include "app/shell/plugins/CPluginsManager.h"

#include "core/log/CRKLog.h"
#include "core/settings/CVQSettingsFileRegImpl.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/core/LogFileEntries.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>

using VQAppCore::CPluginsManager;

namespace {

constexpr const wchar_t* kGuidA = L"{6B29FC40-CA47-1067-B31D-00DD010662DA}";
// Lower case on purpose, while kFileB is upper case: the file name is built from the parsed GUID
// and not from the text in the settings, which matters where file names are case-sensitive.
constexpr const wchar_t* kGuidB = L"{0f3c2e4a-1b5d-4c6e-8f70-112233445566}";
constexpr const char* kFileA = "6B29FC40-CA47-1067-B31D-00DD010662DA.so";
constexpr const char* kFileB = "0F3C2E4A-1B5D-4C6E-8F70-112233445566.so";

class CPluginsManagerTest : public ::testing::Test {
protected:
    void SetUp() override { CRKLog::Instance().Open(L"app.log", dir.WPath()); }
    // Log() may have closed the log already, so this can be the second Close in a test.
    void TearDown() override { CRKLog::Instance().Close(); }

    void AddPluginKey(const std::wstring& name)
    {
        CVQSettingsFilePtr key;
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(settings->OpenSubSettings(L"Plugins\\" + name, key));
        ASSERT_TRUE(key->SetDWORD(L"Unused", 1));
    }

    // The sample plug-in, built beside this test, copied into the plug-in folder.
    void InstallSample(const char* fileName)
    {
        std::filesystem::create_directories(dir.Path() / "plugins");
        std::filesystem::copy_file(QB_SAMPLE_PLUGIN, dir.Path() / "plugins" / fileName,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    std::vector<std::string> Log()
    {
        // Closed so that the entries can be read from the file. Nothing logged later is captured,
        // so call this after the steps under test.
        CRKLog::Instance().Close();
        return qbtest::ReadLogEntries(dir.Path() / "app.log");
    }

    ScopedTempDir dir;
    ScopedEnv config{"XDG_CONFIG_HOME", (dir.Path() / "config").string()};
    CVQSettingsFilePtr settings = std::make_shared<CVQSettingsFileRegImpl>(HKEY_CURRENT_USER, L"software\\Quillbrook");
    // Declared last, so it is destroyed before the settings and the folder its plug-ins were
    // loaded from.
    CPluginsManager manager{settings, dir.WPath("plugins")};
};

TEST_F(CPluginsManagerTest, WithoutThePluginsKeyNothingIsMadeAndNothingLogged)
{
    // A missing key counts as an empty list, not as an error.
    EXPECT_EQ(manager.Init(), S_OK);
    EXPECT_TRUE(manager.IsInitialized());
    EXPECT_EQ(manager.GetCount(), 0u);
    // Init only opens the key: it does not make it.
    CVQSettingsFilePtr key;
    EXPECT_FALSE(settings->OpenSubSettings(L"Plugins", true, true, key));
    EXPECT_TRUE(Log().empty());
}

TEST_F(CPluginsManagerTest, ANameThatIsNoGuidAndAMissingPluginAreLoggedAndSkipped)
{
    // A name that would lead out of the plug-in folder is no GUID: it never becomes a path.
    dir.Write("evil.so", "");
    AddPluginKey(L"abc");
    // Joined to the plug-in folder, this name would give plugins/../evil.so, which is the file
    // written above.
    AddPluginKey(L"../evil");
    AddPluginKey(kGuidA); // well formed, but there is no such file
    EXPECT_EQ(manager.Init(), S_OK);
    EXPECT_EQ(manager.GetCount(), 0u);
    std::vector<std::string> log = Log();
    for (std::string& line : log) {
        // Time stamp and level off.
        const std::size_t at = line.find("WARNING ");
        // "WARNING " is eight characters long, so the message starts at at + 8. A line without it
        // is kept and marked, which makes the comparison below fail with readable text.
        line = at == std::string::npos ? "<no warning> " + line : line.substr(at + 8);
    }
    // Sorted, so the test does not depend on the order in which the settings list the keys.
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{
                       "Plugins initialization error: Cannot create COM plugin object: "
                       "{6B29FC40-CA47-1067-B31D-00DD010662DA}",
                       "Plugins initialization error: Invalid CLSID: ../evil",
                       "Plugins initialization error: Invalid CLSID: abc",
                   }));
}

TEST_F(CPluginsManagerTest, ALibraryWithoutTheFactoryIsNoPlugin)
{
    std::filesystem::create_directories(dir.Path() / "plugins");
    // The file has the right name and place but cannot be loaded, and gives the same message as a
    // file that is missing.
    dir.Write(std::string("plugins/") + kFileA, "not a shared library");
    AddPluginKey(kGuidA);
    EXPECT_EQ(manager.Init(), S_OK);
    EXPECT_EQ(manager.GetCount(), 0u);
    const std::vector<std::string> log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Cannot create COM plugin object: {6B29FC40-CA47-1067-B31D-00DD010662DA}"), std::string::npos);
}

TEST_F(CPluginsManagerTest, APluginIsLoadedFromItsFolderKeptAndReleasedAtClear)
{
    InstallSample(kFileA);
    AddPluginKey(kGuidA);
    EXPECT_EQ(manager.PluginFilePath(*qbwin::GuidFromString(kGuidA)), dir.WPath("plugins") + L"/" + qbwin::Utf8ToWide(kFileA));

    ASSERT_EQ(manager.Init(), S_OK);
    ASSERT_EQ(manager.GetCount(), 1u);
    VQAppCore::CPluginPtr plugin = manager.GetPlugin(0);
    EXPECT_EQ(plugin->GetPluginText1(), L"Sample plug-in");
    EXPECT_EQ(plugin->GetPluginText2(), kGuidA); // the factory is given the GUID in brace form
    EXPECT_EQ(plugin->GetPluginText3(), L"");
    EXPECT_EQ(plugin->GetInterfaceVersion(), 0x0100);
    // Drops the test's own reference, so that Clear lets go of the last one and the release can be
    // counted.
    plugin.reset();

    // The test's own handle keeps the library loaded, so its release counter can be read.
    const std::string path = (dir.Path() / "plugins" / kFileA).string();
    // RTLD_NOLOAD yields a handle only if the library is already in memory, so this also proves
    // that Init loaded it from this path.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    // Points into the library's own data, so it may be read only until the dlclose below.
    const int* releases = static_cast<const int*>(dlsym(library, "QBSamplePluginReleases"));
    ASSERT_NE(releases, nullptr);
    EXPECT_EQ(*releases, 0);
    manager.Clear();
    EXPECT_EQ(*releases, 1);
    EXPECT_EQ(manager.GetCount(), 0u);
    dlclose(library);
    // Unloaded with the plug-in.
    EXPECT_EQ(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
    EXPECT_TRUE(Log().empty());
}

TEST_F(CPluginsManagerTest, TwoPluginsComeInTheOrderTheSettingsListThem)
{
    InstallSample(kFileA);
    InstallSample(kFileB);
    // Added in the reverse of alphabetical order. The expected order is read back from the
    // settings and not assumed to be either one.
    AddPluginKey(kGuidB);
    AddPluginKey(kGuidA);
    std::vector<std::wstring> listed;
    {
        CVQSettingsFilePtr key;
        ASSERT_TRUE(settings->OpenSubSettings(L"Plugins", true, true, key));
        std::wstring name;
        // Ends at the first index for which the store has no further key.
        for (DWORD i = 0; key->EnumSubSettings(i, name); ++i)
            listed.push_back(name);
    }
    ASSERT_EQ(listed.size(), 2u);

    ASSERT_EQ(manager.Init(), S_OK);
    ASSERT_EQ(manager.GetCount(), 2u);
    // Text 2 is the GUID each was made with, in the store's (upper-case) brace form.
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(manager.GetPlugin(i)->GetPluginText2(), qbwin::GuidToString(*qbwin::GuidFromString(listed[i])));
    // Rules out the same plug-in having been returned for both indexes.
    EXPECT_NE(manager.GetPlugin(0)->GetPluginText2(), manager.GetPlugin(1)->GetPluginText2());
    EXPECT_TRUE(Log().empty());
}

} // namespace
