/*
 * Runs the registry-style settings class against real files in a temporary folder. The user's root
 * key leads to a file below XDG_CONFIG_HOME and the machine's to one below XDG_CONFIG_DIRS, so the
 * fixture redirects both variables. A setter changes the store in memory; the file is written by
 * Flush, by a timer or when the store closes. Objects opened by root key share a store, so tests
 * that need a separate view of the file create a CVQSettingsStore of their own.
 */
#include "core/settings/CVQSettingsFileRegImpl.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScopedTempDir.h"

#include "core/errors/VQError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Creates the missing folders first, since a stream cannot do that. Binary mode keeps the line
// ends as given, and the temporary stream is closed at the end of the statement, so the text is
// complete on return.
void WriteText(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// The user's and the machine's settings live in the test's own folder while it runs.
class SettingsRegTest : public ::testing::Test {
protected:
    fs::path UserFile() const { return m_dir / "user" / "quillbrook" / "settings.conf"; }
    fs::path MachineFile() const { return m_dir / "machine" / "quillbrook" / "settings.conf"; }

    // The order of these members matters: m_dir reads m_tmp, and both environment objects read
    // m_dir. They are destroyed in reverse, so the environment objects go before the folder they
    // point into.
    ScopedTempDir m_tmp;
    fs::path m_dir = m_tmp.Path();
    ScopedEnv m_configHome{"XDG_CONFIG_HOME", (m_dir / "user").string()};
    ScopedEnv m_configDirs{"XDG_CONFIG_DIRS", (m_dir / "machine").string()};
};

const GUID kGuid = qbwin::MakeGuid(0x1511CA88, 0x4972, 0x4316, {0x83, 0xBB, 0xDE, 0x04, 0x98, 0x4D, 0xCD, 0x35});

TEST_F(SettingsRegTest, TypedValuesSurviveReopening)
{
    const BYTE blob[] = {0x00, 0xFF, 0x25, 0x0A, 0x3D};
    // Texts that need every escape of the file form: line breaks, "%", "=", brackets,
    // blanks at the ends, non-ASCII text and a byte of a non-UTF-8 file name.
    const std::wstring tricky = L"  a=b%20\r\n[x]\t\u00e9\u4e2d\U0001F600\xDC80 ";
    {
        // The same key is opened below as SOFTWARE\quillbrook, so the round trip also shows that
        // key names match without regard to case.
        CVQSettingsFileRegImpl s(HKEY_CURRENT_USER, L"software\\Quillbrook");
        ASSERT_TRUE(s.SetBinary(L"Blob", blob, sizeof blob));
        ASSERT_TRUE(s.SetDWORD(L"Count", 0xFFFFFFFFu));
        ASSERT_TRUE(s.SetBool(L"Flag", true));
        ASSERT_TRUE(s.SetGUID(L"Id", kGuid));
        ASSERT_TRUE(s.SetString(L"Text", tricky));
        // Value names go through the same file form as texts, so the difficult string is used as a
        // name as well.
        ASSERT_TRUE(s.SetString(tricky, L"name needs escapes too"));
        ASSERT_TRUE(s.SetString(L"Empty", L""));
        std::shared_ptr<CVQSettingsFileI> mru;
        ASSERT_TRUE(s.OpenSubSettings(L"MRU", mru));
        ASSERT_TRUE(mru->SetString(L"File1", L"/media/user/DISC/a.qbc"));
    }
    // No Flush was called; the file exists because letting go of the last object saved the
    // changes.
    ASSERT_TRUE(fs::exists(UserFile()));

    // Every object is gone, so this one reads the file anew.
    CVQSettingsFileRegImpl s(HKEY_CURRENT_USER, L"SOFTWARE\\quillbrook");
    BYTE buf[16] = {};
    // Goes in as the room in the buffer, 16 bytes, and comes back as the number of bytes stored,
    // 5.
    DWORD size = sizeof buf;
    ASSERT_TRUE(s.GetBinary(L"Blob", buf, size));
    EXPECT_EQ(size, sizeof blob);
    EXPECT_EQ(0, std::memcmp(buf, blob, sizeof blob));
    DWORD d = 0;
    EXPECT_TRUE(s.GetDWORD(L"count", d));
    EXPECT_EQ(d, 0xFFFFFFFFu);
    bool b = false;
    EXPECT_TRUE(s.GetBool(L"Flag", b));
    EXPECT_TRUE(b);
    GUID g{};
    EXPECT_TRUE(s.GetGUID(L"Id", g));
    EXPECT_EQ(g, kGuid);
    std::wstring text;
    EXPECT_TRUE(s.GetString(L"Text", text));
    EXPECT_EQ(text, tricky);
    EXPECT_TRUE(s.GetString(tricky, text));
    EXPECT_EQ(text, L"name needs escapes too");
    // The preset shows that a stored empty string is found and written to the output, unlike a
    // missing value, which would leave the text as it was.
    text = L"preset";
    EXPECT_TRUE(s.GetString(L"Empty", text));
    EXPECT_EQ(text, L"");

    std::shared_ptr<CVQSettingsFileI> mru;
    ASSERT_TRUE(s.OpenSubSettings(L"mru", true, true, mru));
    EXPECT_TRUE(mru->GetString(L"File1", text));
    EXPECT_EQ(text, L"/media/user/DISC/a.qbc");

    // The stored kinds as enumeration reports them: booleans are DWORDs, GUIDs strings.
    std::map<std::wstring, std::pair<WORD, DWORD>> seen;
    std::wstring name;
    WORD type = 99;
    DWORD bytes = 0;
    for (DWORD i = 0; s.EnumValues(i, &name, &type, &bytes); ++i)
        seen[name] = {type, bytes};
    // Seven values were set directly in this key. File1 belongs to the sub-key MRU and is not
    // listed here.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen[L"Blob"], std::make_pair(WORD(VQSETTING_BINARY), DWORD(5)));
    EXPECT_EQ(seen[L"Count"], std::make_pair(WORD(VQSETTING_DWORD), DWORD(4)));
    EXPECT_EQ(seen[L"Flag"], std::make_pair(WORD(VQSETTING_DWORD), DWORD(4)));
    // The text of a GUID in braces has 38 characters and its closing null makes 39. Sizes are
    // reported at two bytes a character, as on Windows, whatever the width of wchar_t here; the
    // empty string below thus takes two bytes for its null.
    EXPECT_EQ(seen[L"Id"], std::make_pair(WORD(VQSETTING_STRING), DWORD(39 * 2)));
    EXPECT_EQ(seen[L"Empty"], std::make_pair(WORD(VQSETTING_STRING), DWORD(2)));
}

TEST_F(SettingsRegTest, GetBoolOfOtherNumbersLeavesOutput)
{
    CVQSettingsFileRegImpl s(HKEY_CURRENT_USER, L"software\\Quillbrook");
    ASSERT_TRUE(s.SetDWORD(L"Two", 2));
    // The failed read is tried with both presets, since with one alone a getter that wrote that
    // very value would go unnoticed.
    bool out = true;
    EXPECT_FALSE(s.GetBool(L"Two", out));
    EXPECT_TRUE(out);
    out = false;
    EXPECT_FALSE(s.GetBool(L"Two", out));
    EXPECT_FALSE(out);

    ASSERT_TRUE(s.SetBool(L"On", true));
    ASSERT_TRUE(s.SetBool(L"Off", false));
    DWORD d = 7;
    EXPECT_TRUE(s.GetDWORD(L"On", d));
    EXPECT_EQ(d, 1u);
    EXPECT_TRUE(s.GetDWORD(L"Off", d));
    EXPECT_EQ(d, 0u);
    // The assignment inside the call sets out to true and passes the variable itself, so the
    // stored false has to overwrite it.
    EXPECT_TRUE(s.GetBool(L"Off", out = true));
    EXPECT_FALSE(out);
}

TEST_F(SettingsRegTest, WrongTypesCountAsMissing)
{
    CVQSettingsFileRegImpl s(HKEY_CURRENT_USER, L"software\\Quillbrook");
    const BYTE blob[] = {1, 2, 3};
    ASSERT_TRUE(s.SetBinary(L"Blob", blob, 3));
    ASSERT_TRUE(s.SetDWORD(L"Num", 5));
    ASSERT_TRUE(s.SetString(L"Str", L"not a guid"));
    // These are the digits of kGuid without the braces, and a text in that form is not accepted as
    // a GUID.
    ASSERT_TRUE(s.SetString(L"NoBraces", L"1511CA88-4972-4316-83BB-DE04984DCD35"));

    DWORD d = 42;
    EXPECT_FALSE(s.GetDWORD(L"Str", d));
    EXPECT_FALSE(s.GetDWORD(L"Missing", d));
    EXPECT_EQ(d, 42u);
    std::wstring text = L"keep";
    EXPECT_FALSE(s.GetString(L"Num", text));
    EXPECT_FALSE(s.GetString(L"Blob", text));
    EXPECT_EQ(text, L"keep");
    for (const wchar_t* name : {L"Str", L"NoBraces", L"Num", L"Missing"}) {
        // Starts from a valid GUID, so that a null result can only come from the getter.
        GUID g = kGuid;
        EXPECT_FALSE(s.GetGUID(name, g)) << name;
        EXPECT_EQ(g, GUID_NULL) << name; // the one getter that zeroes its output first
    }

    // A null buffer asks for the size; a short buffer answers false but reports it.
    DWORD size = 0;
    EXPECT_TRUE(s.GetBinary(L"Blob", nullptr, size));
    EXPECT_EQ(size, 3u);
    // The value has three bytes and the buffer two. Nothing may be copied in part, which the
    // untouched 9 shows, while size tells how much room is needed.
    BYTE small[2] = {9, 9};
    size = 2;
    EXPECT_FALSE(s.GetBinary(L"Blob", small, size));
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(small[0], 9);
    size = 10;
    EXPECT_FALSE(s.GetBinary(L"Num", small, size));
    // Even for a value of another kind the size is reported: a DWORD has four bytes.
    EXPECT_EQ(size, 4u);

    // Four values are stored, with indexes 0 to 3, so 4 is the first past the end. The outputs may
    // be null when the caller only wants to know whether an entry exists.
    EXPECT_FALSE(s.EnumValues(4, nullptr, nullptr, nullptr));
    // Deletes under a name in another case; the second call finds nothing left and answers false.
    EXPECT_TRUE(s.DeleteValue(L"num"));
    EXPECT_FALSE(s.DeleteValue(L"Num"));
    EXPECT_FALSE(s.GetDWORD(L"Num", d));
}

TEST_F(SettingsRegTest, SubSettingsOpenCreateAndEnumerate)
{
    CVQSettingsFileRegImpl s(HKEY_CURRENT_USER, L"software\\Quillbrook");
    std::shared_ptr<CVQSettingsFileI> sub;
    // The first flag asks for a read-only object and the second forbids creating a missing key.
    // Here the key does not exist yet, so the call fails and sub stays empty.
    EXPECT_FALSE(s.OpenSubSettings(L"Plugins", false, true, sub));
    EXPECT_FALSE(sub);
    ASSERT_TRUE(s.OpenSubSettings(L"Plugins", false, false, sub));
    ASSERT_TRUE(sub);
    // One call creates both levels, Window and Main below it.
    ASSERT_TRUE(s.OpenSubSettings(L"Window\\Main", sub));

    std::wstring name;
    std::vector<std::wstring> names;
    for (DWORD i = 0; s.EnumSubSettings(i, name); ++i)
        names.push_back(name);
    // Only direct children are listed, so Window appears but Main does not.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Plugins", L"Window"}));

    // A read-only object reads but refuses every change, also the creation of sub-keys.
    std::shared_ptr<CVQSettingsFileI> ro;
    ASSERT_TRUE(s.OpenSubSettings(L"plugins", true, false, ro));
    EXPECT_FALSE(ro->SetString(L"x", L"y"));
    EXPECT_FALSE(ro->SetDWORD(L"x", 1));
    std::shared_ptr<CVQSettingsFileI> below;
    EXPECT_FALSE(ro->OpenSubSettings(L"New", below));
    // Opening for reading alone fails as well, because New does not exist and the refused call
    // before this one did not create it.
    EXPECT_TRUE(ro->OpenSubSettings(L"New", true, true, below) == false);

    // The empty key survives a reopening.
    sub.reset();
    ro.reset();
    // Opens the middle key directly and in lower case. Main holds no values, so it is found only
    // if keys without values are kept too.
    CVQSettingsFileRegImpl again(HKEY_CURRENT_USER, L"software\\Quillbrook\\window");
    EXPECT_TRUE(again.EnumSubSettings(0, name));
    EXPECT_EQ(name, L"Main");
}

TEST_F(SettingsRegTest, UnknownEntriesAreAbsentButKept)
{
    // Only Good can be read: its extra blanks and carriage return are ignored and 0x10 is taken as
    // hexadecimal, giving 16. The others have a kind that is not known here, a number with
    // trailing letters or no usable form at all.
    WriteText(UserFile(), "# edited by hand\n"
                          "[Software\\Quillbrook]\n"
                          "qword Big=123456789012\n"
                          "dword Bad=12abc\n"
                          "this line means nothing\n"
                          "dword  Good = 0x10 \r\n"
                          "multi Replace=a\n");
    CVQSettingsFileRegImpl s(HKEY_CURRENT_USER, L"Software\\Quillbrook");
    DWORD d = 77;
    EXPECT_FALSE(s.GetDWORD(L"Big", d));
    EXPECT_FALSE(s.GetDWORD(L"Bad", d));
    EXPECT_EQ(d, 77u);
    EXPECT_TRUE(s.GetDWORD(L"Good", d));
    EXPECT_EQ(d, 16u);
    std::wstring name;
    // Enumeration passes over the entries that cannot be read, so Good has index 0 and nothing
    // follows it.
    EXPECT_TRUE(s.EnumValues(0, &name, nullptr, nullptr));
    EXPECT_EQ(name, L"Good");
    EXPECT_FALSE(s.EnumValues(1, &name, nullptr, nullptr));

    // Replace already exists with an unknown kind. Setting it must take the place of that line,
    // otherwise the file would hold two entries with one name.
    ASSERT_TRUE(s.SetString(L"Replace", L"now a string"));
    ASSERT_TRUE(s.SetDWORD(L"Other", 1));
    ASSERT_TRUE(s.Flush());
    const std::string text = ScopedTempDir::Read(UserFile());
    // Saving must carry over lines it does not understand, or a change to one value would destroy
    // what somebody else put in the file.
    EXPECT_NE(text.find("qword Big=123456789012\n"), std::string::npos);
    EXPECT_NE(text.find("dword Bad=12abc\n"), std::string::npos);
    EXPECT_NE(text.find("this line means nothing\n"), std::string::npos);
    EXPECT_EQ(text.find("multi Replace"), std::string::npos);
    std::wstring value;
    EXPECT_TRUE(s.GetString(L"Replace", value));
    EXPECT_EQ(value, L"now a string");
}

// A save that fails is reported by Flush; the changes stay, this process still sees
// them, and the next save writes them.
TEST_F(SettingsRegTest, FailedSaveIsReportedAndTriedAgain)
{
    CVQSettingsFileRegImpl s(HKEY_CURRENT_USER, L"software\\Quillbrook");
    ASSERT_TRUE(s.SetString(L"Kept", L"before"));
    ASSERT_TRUE(s.Flush());
    const std::string saved = ScopedTempDir::Read(UserFile());

    // Something in the way of the rename: the save fails whoever runs the test.
    const fs::path aside = m_dir / "aside.conf";
    fs::rename(UserFile(), aside);
    // A file cannot be renamed over a folder, and the entry inside keeps that folder from being
    // removed as an empty one.
    fs::create_directories(UserFile() / "blocker");
    // The setters still succeed, since they only change the values in memory; the failure comes to
    // light in Flush.
    EXPECT_TRUE(s.SetString(L"Kept", L"after"));
    EXPECT_TRUE(s.SetDWORD(L"New", 1));
    EXPECT_FALSE(s.Flush());
    std::wstring value;
    EXPECT_TRUE(s.GetString(L"Kept", value));
    EXPECT_EQ(value, L"after");
    DWORD d = 0;
    EXPECT_TRUE(s.GetDWORD(L"New", d));
    // No temporary file is left behind.
    for (const auto& e : fs::directory_iterator(UserFile().parent_path()))
        EXPECT_TRUE(e.path().filename() == "settings.conf" || e.path().filename() == "settings.conf.lock")
            << e.path();

    fs::remove_all(UserFile());
    fs::rename(aside, UserFile());
    EXPECT_EQ(ScopedTempDir::Read(UserFile()), saved);
    // Nothing was set since the failed save, so this call has work to do only because the earlier
    // changes are still pending.
    ASSERT_TRUE(s.Flush());
    // A separate store is used because an object opened by root key could answer from the values
    // in memory, which would prove nothing about the file.
    CVQSettingsFileRegImpl reread(std::make_shared<CVQSettingsStore>(UserFile(), false), L"software\\Quillbrook",
                                  false);
    EXPECT_TRUE(reread.GetString(L"Kept", value));
    EXPECT_EQ(value, L"after");
    EXPECT_TRUE(reread.GetDWORD(L"New", d));
    EXPECT_EQ(d, 1u);
}

TEST_F(SettingsRegTest, ChangesOfAnotherWriterAreNotLost)
{
    // Two stores on one file stand for two processes of the program; each saves on top of
    // what the other saved.
    auto a = std::make_shared<CVQSettingsStore>(UserFile(), false);
    auto b = std::make_shared<CVQSettingsStore>(UserFile(), false);
    CVQSettingsFileRegImpl sa(a, L"software\\Quillbrook", true);
    CVQSettingsFileRegImpl sb(b, L"software\\Quillbrook", true);
    // From here on both stores gather changes without a Flush, neither knowing what the other
    // holds.
    ASSERT_TRUE(sa.SetString(L"FromA", L"a"));
    ASSERT_TRUE(sb.SetString(L"FromB", L"b"));
    ASSERT_TRUE(sa.SetDWORD(L"AgainA", 3));
    // A deletion followed by a new value for the same name must end as the new value, not as a
    // missing entry.
    ASSERT_TRUE(sb.DeleteValue(L"FromB") && sb.SetString(L"FromB", L"b2"));
    ASSERT_TRUE(sa.Flush());
    // This store saves second. Writing just what it holds itself would drop FromA and AgainA, so
    // it has to apply its own changes to the file as it is now.
    ASSERT_TRUE(sb.Flush());
    // Each still sees its own unsaved change over a file the other replaced.
    ASSERT_TRUE(sa.SetString(L"Late", L"unsaved"));
    std::wstring v;
    EXPECT_TRUE(sb.GetString(L"FromA", v));
    EXPECT_EQ(v, L"a");
    // The first store had saved before FromB reached the file with b2, so it must notice that the
    // file was replaced and read it again.
    EXPECT_TRUE(sa.GetString(L"FromB", v));
    EXPECT_EQ(v, L"b2");
    EXPECT_TRUE(sa.GetString(L"Late", v));
    // Late was set after the last Flush and lives only in the memory of the first store.
    EXPECT_FALSE(sb.GetString(L"Late", v));
    DWORD d = 0;
    EXPECT_TRUE(sb.GetDWORD(L"AgainA", d));
    EXPECT_EQ(d, 3u);
}

// Many changes cost one save: nothing is written before the flush, and the one save holds
// every value, as another store reading the file finds.
TEST_F(SettingsRegTest, ManyChangesAreSavedTogetherByOneFlush)
{
    constexpr int kValues = 300;
    auto store = std::make_shared<CVQSettingsStore>(UserFile(), false);
    store->SetFlushDelay(std::chrono::hours(1)); // only Flush saves here
    CVQSettingsFileRegImpl s(store, L"software\\Quillbrook\\Many", true);
    for (int i = 0; i < kValues; ++i)
        ASSERT_TRUE(s.SetDWORD(L"v" + std::to_wstring(i), static_cast<DWORD>(i * 7)));
    // All 300 setters have returned true by now, yet the file does not even exist.
    EXPECT_FALSE(fs::exists(UserFile()));
    ASSERT_TRUE(s.Flush());
    ASSERT_TRUE(fs::exists(UserFile()));

    // The second store shares no memory with the first, so whatever it finds must have come from
    // the file.
    CVQSettingsFileRegImpl other(std::make_shared<CVQSettingsStore>(UserFile(), false),
                                 L"software\\Quillbrook\\Many", false);
    int found = 0;
    for (int i = 0; i < kValues; ++i) {
        DWORD d = 0;
        // Each value is seven times its index, so an entry saved under a wrong name is not
        // counted.
        if (other.GetDWORD(L"v" + std::to_wstring(i), d) && d == static_cast<DWORD>(i * 7))
            ++found;
    }
    EXPECT_EQ(found, kValues);
    // Index 300 would be the 301st value; together with the count above this shows that the key
    // holds exactly the 300 that were set.
    EXPECT_FALSE(other.EnumValues(kValues, nullptr, nullptr, nullptr));
}

// Without a Flush, the timer saves a little after the last change, and closing the store
// saves what is left.
TEST_F(SettingsRegTest, UnsavedChangesAreSavedByTheTimerAndAtClose)
{
    // Looks for the file first, because it appears only with the first save.
    const auto saved = [&](const std::string& line) {
        return fs::exists(UserFile()) && ScopedTempDir::Read(UserFile()).find(line) != std::string::npos;
    };
    {
        auto store = std::make_shared<CVQSettingsStore>(UserFile(), false);
        store->SetFlushDelay(std::chrono::milliseconds(20));
        CVQSettingsFileRegImpl s(store, L"software\\Quillbrook", true);
        ASSERT_TRUE(s.SetDWORD(L"ByTimer", 1));
        // Waits for the save, not for a time: a store that never saved fails after long.
        for (int i = 0; i < 1000 && !saved("dword ByTimer=1"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The loop ends as soon as the line is in the file, or after 1000 rounds of 10
        // milliseconds, about ten seconds, which is far beyond the delay of 20 milliseconds.
        EXPECT_TRUE(saved("dword ByTimer=1"));

        // An hour's delay takes the timer out of play, so the next value can reach the file only
        // when the store closes.
        store->SetFlushDelay(std::chrono::hours(1));
        ASSERT_TRUE(s.SetDWORD(L"AtClose", 2));
        EXPECT_FALSE(saved("dword AtClose=2"));
    }
    // At the end of the block the settings object goes first and then the last pointer to the
    // store, whose closing wrote the pending value.
    EXPECT_TRUE(saved("dword AtClose=2"));
}

TEST_F(SettingsRegTest, ObjectsOnSeveralThreadsShareTheStore)
{
    constexpr int kThreads = 4;
    constexpr int kValues = 10;
    std::vector<std::jthread> threads;
    // Each thread opens its own object and its own sub-key, but all of them meet in the one store
    // behind the user's root. The number t is captured by value because the loop changes it while
    // the threads run.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            CVQSettingsFileRegImpl s(HKEY_CURRENT_USER, L"software\\Quillbrook\\T" + std::to_wstring(t));
            for (int i = 0; i < kValues; ++i)
                s.SetDWORD(L"v" + std::to_wstring(i), static_cast<DWORD>(t * 1000 + i));
        });
    // All writers must be finished before the values are read back, so the threads are joined here
    // and not left to their destructors.
    for (auto& th : threads)
        th.join();

    for (int t = 0; t < kThreads; ++t) {
        CVQSettingsFileRegImpl s(HKEY_CURRENT_USER, L"software\\Quillbrook\\T" + std::to_wstring(t));
        for (int i = 0; i < kValues; ++i) {
            DWORD d = 0;
            EXPECT_TRUE(s.GetDWORD(L"v" + std::to_wstring(i), d));
            // The values of a thread start at a thousand times its number and there are only ten
            // of them, so the ranges do not overlap and a mix-up between keys would show.
            EXPECT_EQ(d, static_cast<DWORD>(t * 1000 + i));
        }
    }
}

TEST_F(SettingsRegTest, MachineRootIsReadOnly)
{
    // The file has to be there before the object is opened, since a key below the machine's root
    // is not created on demand.
    WriteText(MachineFile(), "[Software\\Vendor]\nstring Path=/opt/vendor\n");
    CVQSettingsFileRegImpl m(HKEY_LOCAL_MACHINE, L"software\\vendor");
    std::wstring v;
    EXPECT_TRUE(m.GetString(L"Path", v));
    EXPECT_EQ(v, L"/opt/vendor");
    EXPECT_FALSE(m.SetString(L"Path", L"/elsewhere"));
    EXPECT_FALSE(m.DeleteValue(L"Path"));
    std::shared_ptr<CVQSettingsFileI> sub;
    // Sub does not exist, so opening it would mean creating it, and that counts as a change like
    // the two refused before.
    EXPECT_FALSE(m.OpenSubSettings(L"Sub", sub));
    // Compares the whole text, so even a harmless rewriting of the file would be noticed.
    EXPECT_EQ(ScopedTempDir::Read(MachineFile()), "[Software\\Vendor]\nstring Path=/opt/vendor\n");

    // Below the user's root a missing key is simply created, as the tests above rely on. Here that
    // is impossible, so the constructor throws; it does the same for HKEY_CLASSES_ROOT.
    EXPECT_THROW(CVQSettingsFileRegImpl(HKEY_LOCAL_MACHINE, L"software\\missing"), CVQError);
    EXPECT_THROW(CVQSettingsFileRegImpl(HKEY_CLASSES_ROOT, L""), CVQError);
}

} // namespace
