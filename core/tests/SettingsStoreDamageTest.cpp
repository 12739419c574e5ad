// The settings store facing damaged files: a file that does not parse is never saved over,
// key paths the file could not hold are refused, and temporary files of killed saves go.

#include "core/settings/CVQSettingsStore.h"
#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace VQSettingsStore;

namespace {

// Joins depth keys named "a" with backslashes: 3 gives a\a\a. The first key is there before the
// loop, which therefore starts at 1.
std::wstring DeepPath(std::size_t depth)
{
    std::wstring path = L"a";
    for (std::size_t i = 1; i < depth; ++i)
        path += L"\\a";
    return path;
}

TEST(SettingsStoreDamage, FileThatDoesNotParseIsNeverSavedOver)
{
    ScopedTempDir dir;
    // A good section comes first, so there is data to lose, followed by a key header 100001 levels
    // deep that never parses.
    std::string text = "[Kept]\nstring Precious=data\n[a";
    for (int i = 0; i < 100000; ++i)
        text += "\\a";
    text += "]\n";
    const fs::path file = dir.Write("settings.conf", text);
    CVQSettingsStore store(file, false);
    // The refusal comes with the change itself, so the caller learns of it without waiting for a
    // Flush.
    EXPECT_FALSE(store.SetValue(L"Other", L"V", REG_DWORD, DwordToData(1)));
    EXPECT_FALSE(store.CreateKey(L"New"));
    EXPECT_EQ(ScopedTempDir::Read(file), text);

    // Mended by hand, the file is read and written again.
    const std::string mended = "[Kept]\nstring Precious=data\n";
    dir.Write("settings.conf", mended);
    // The same store object is used, so it looks at the file again after a failed read and need
    // not be made anew.
    EXPECT_TRUE(store.SetValue(L"Other", L"V", REG_DWORD, DwordToData(1)));
    EXPECT_TRUE(store.Flush());
    SValueEntry value;
    EXPECT_TRUE(store.QueryValue(L"Kept", L"Precious", value));
    EXPECT_EQ(DataToString(value.data), L"data");
}

TEST(SettingsStoreDamage, KeyPathsDeeperThanTheFileHoldsAreRefused)
{
    ScopedTempDir dir;
    CVQSettingsStore store(dir.Path() / "settings.conf", false);
    // The limit itself is still allowed and one level more is not. Reading the deepest key back
    // below shows that the reader accepts what the writer lets through.
    EXPECT_TRUE(store.SetValue(DeepPath(kMaxKeyDepth), L"V", REG_DWORD, DwordToData(1)));
    EXPECT_FALSE(store.SetValue(DeepPath(kMaxKeyDepth + 1), L"V", REG_DWORD, DwordToData(1)));
    EXPECT_FALSE(store.CreateKey(DeepPath(100000)));
    ASSERT_TRUE(store.Flush());
    // What was written reads back.
    CVQSettingsStore again(dir.Path() / "settings.conf", false);
    SValueEntry value;
    EXPECT_TRUE(again.QueryValue(DeepPath(kMaxKeyDepth), L"V", value));
}

TEST(SettingsStoreDamage, TemporaryFilesOfKilledSavesGoAtTheNextSave)
{
    ScopedTempDir dir;
    dir.Write("settings.conf.saving-Ab12Cd", "# Quillbrook settings, format 1\n[Half");
    dir.Write("settings.conf.saving-x9Y8z7", "");
    // Near misses in name. The two leftovers above have this file's name, ".saving-" and six
    // characters; "saving-old" has only three, and the last name belongs to another settings file.
    const char* const notOurs[] = {"settings.conf.lock", "settings.conf.backup", "settings.conf.saving-old",
                                   "other.conf.saving-Ab12Cd"};
    for (const char* name : notOurs)
        dir.Write(name, "kept");
    CVQSettingsStore store(dir.Path() / "settings.conf", false);
    ASSERT_TRUE(store.SetValue(L"K", L"V", REG_DWORD, DwordToData(1)));
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(fs::exists(dir.Path() / "settings.conf.saving-Ab12Cd"));
    EXPECT_FALSE(fs::exists(dir.Path() / "settings.conf.saving-x9Y8z7"));
    for (const char* name : notOurs)
        EXPECT_EQ(ScopedTempDir::Read(dir.Path() / name), "kept") << name;
    // Counting catches a temporary file left by this very save: one settings file and four others
    // make five.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 1 + std::size(notOurs)); // the settings file itself and what is not ours
}

} // namespace
