/*
 * Exercises the ini class in both text directions and in the file operations. Format and Parse are
 * checked against each other, Parse alone against hand-written text, and Save and Load against
 * files in a temporary folder. Refused text makes Parse throw a CVQError, while Save and Load
 * answer with an HRESULT. IniValue and ParseCode turn a missing key and a thrown error into plain
 * values that the tests can compare.
 */
#include "core/settings/CVQIniFile.h"

#include "core/errors/VQError.h"
#include "platform/win/StrConv.h"
#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

std::wstring IniValue(const CVQIniFile& ini, std::wstring_view section, std::wstring_view key)
{
    // The result of GetValue is ignored because this marker stays in place when the key is not
    // found. That keeps a missing key apart from a key with an empty value.
    std::wstring value = L"<missing>";
    ini.GetValue(section, key, value);
    return value;
}

HRESULT ParseCode(std::string_view text)
{
    // Only CVQError becomes a code; another exception type escapes and fails the calling test.
    try {
        CVQIniFile::Parse(text);
        return S_OK;
    } catch (const CVQError& e) {
        return e.GetCode();
    }
}

} // namespace

TEST(CVQIniFile, AnyTextSurvivesFormatAndParse)
{
    // These twelve cases fall into four distinct sections, counting the one with the empty name.
    // The line count at the end is therefore 1 + 4 + 12 = 17, and an unescaped line break in a
    // value would raise it.
    struct Case {
        std::wstring section, key, value;
    } cases[] = {
        {L"Settings\\UI", L"LangID", L"1031"},
        {L"S", L"Path", L"/home/u/a=b;c#d[e]f%20g"},
        {L"S", L"NonAscii", L"Gr\u00fc\u00dfe \u65e5\u672c \U0001F600"},
        {L"S", L"Lines", L"first\nsecond\r\nthird\r"},
        {L"S", L"Blanks", L"  both ends\t"},
        {L"S", L"Empty", L""},
        {L"S", L"Nul", std::wstring(L"a\0b", 3)},
        {L"S", L"NotUtf8", qbwin::Utf8ToWide("caf\xE9.mp3")}, // a file name byte kept as it was
        {L"S", L"=;#[key]= ", L"v"},
        {L"S", L"", L"key without a name"},
        {L" [Sec]tion ", L"k", L"v"},
        {L"", L"root", L"before every section"},
    };
    CVQIniFile ini;
    for (const Case& c : cases)
        ini.SetValue(c.section, c.key, c.value);
    const std::string text = ini.Format();
    // The Lines case holds carriage returns, so finding none here shows that they were written in
    // escaped form.
    EXPECT_EQ(text.find('\r'), std::string::npos);
    const CVQIniFile back = CVQIniFile::Parse(text);
    EXPECT_TRUE(back == ini) << text;
    for (const Case& c : cases) {
        std::wstring value;
        ASSERT_TRUE(back.GetValue(c.section, c.key, value)) << qbwin::WideToUtf8(c.key);
        EXPECT_EQ(value, c.value) << qbwin::WideToUtf8(c.key);
    }
    // Every value is one line: a line count of sections plus keys plus the heading.
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), 1 + 4 + std::size(cases));
}

TEST(CVQIniFile, ReadsAHandEditedText)
{
    const CVQIniFile ini = CVQIniFile::Parse("\xEF\xBB\xBF"
                                             "orphan = before any section\r\n"
                                             "; comment\r\n"
                                             "# comment = not a key\n"
                                             "\n"
                                             "  [ Settings\\UI ]  \r\n"
                                             "  LangID =  1031  \r\r\n"
                                             "a line that is no key\n"
                                             "[settings\\ui]\n"
                                             "langid=1036\n"
                                             "Skin=a=b\n"
                                             "[Other]\n"
                                             "Encoded=%41%zz%4\n");
    EXPECT_EQ(IniValue(ini, L"", L"orphan"), L"before any section");
    EXPECT_EQ(IniValue(ini, L"SETTINGS\\ui", L"LANGID"), L"1036"); // names without regard to case; the later wins
    EXPECT_EQ(IniValue(ini, L"Settings\\UI", L"Skin"), L"a=b");     // the name ends at the first "="
    EXPECT_EQ(IniValue(ini, L"Other", L"Encoded"), L"A%zz%4");      // a "%" without two digits stands for itself
    EXPECT_EQ(IniValue(ini, L"Settings\\UI", L"a line that is no key"), L"<missing>");
    ASSERT_EQ(ini.GetSections().size(), 3u);
    EXPECT_EQ(ini.GetSections()[1].name, L"Settings\\UI"); // the case it was first given in
    // The two keys are LangID and Skin. The later langid=1036 changed the value of the existing
    // key, which kept its place and its first spelling.
    ASSERT_EQ(ini.GetSections()[1].keys.size(), 2u);
    EXPECT_EQ(ini.GetSections()[1].keys[0].name, L"LangID");
}

TEST(CVQIniFile, RefusesOversizedTextsWhole)
{
    // The "k=" takes two characters, so this value makes a line of exactly kMaxLineLength without
    // its line end. That is still accepted, and one more x is not.
    const std::string longest(CVQIniFile::kMaxLineLength - 2, 'x');
    EXPECT_EQ(ParseCode("[S]\nk=" + longest + "\n"), S_OK);
    EXPECT_EQ(ParseCode("[S]\nk=" + longest + "x\n"), HRESULT_FROM_WIN32(ERROR_INVALID_DATA));
    try {
        // The blank line counts, which puts the long line at number 3. It has no line end here, so
        // the limit must also hold for the last line of a text.
        CVQIniFile::Parse("[S]\n\nk=" + longest + "x");
        ADD_FAILURE() << "not refused";
    } catch (const CVQError& e) {
        EXPECT_NE(e.GetDescription().find(L"line 3"), std::wstring::npos) << e.what();
    }
    // Many short lines: the size cap holds.
    std::string big;
    // The loop stops just above the cap. The same text cut to exactly kMaxFileSize is accepted, so
    // the cap itself is still allowed.
    while (big.size() <= CVQIniFile::kMaxFileSize)
        big += "k=v\n";
    EXPECT_EQ(ParseCode(big), HRESULT_FROM_WIN32(ERROR_INVALID_DATA));
    EXPECT_EQ(ParseCode(big.substr(0, CVQIniFile::kMaxFileSize)), S_OK);
}

TEST(CVQIniFile, SaveReplacesTheFileAndLoadReadsIt)
{
    ScopedTempDir dir;
    const std::wstring path = dir.WPath("settings.ini");
    dir.Write("settings.ini", "[Old]\nk=old\n");
    ::chmod((dir.Path() / "settings.ini").c_str(), 0640);

    CVQIniFile ini;
    ini.SetValue(L"New", L"k", L"line\nbreak");
    ASSERT_EQ(ini.Save(path), S_OK);
    struct stat st {};
    ASSERT_EQ(::stat((dir.Path() / "settings.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u); // the old file's permissions kept
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1); // no temporary left

    CVQIniFile loaded;
    // Load must replace the contents, not merge into them; if this entry stayed, the comparison
    // below would fail.
    loaded.SetValue(L"Stale", L"k", L"v");
    ASSERT_EQ(loaded.Load(path), S_OK);
    EXPECT_TRUE(loaded == ini);
}

TEST(CVQIniFile, LoadFailuresLeaveTheObjectAsItWas)
{
    ScopedTempDir dir;
    dir.Write("big.ini", std::string(CVQIniFile::kMaxFileSize + 1, ';'));
    // Writing sub/x also creates the folder sub, which the third case then tries to load as if it
    // were a file.
    dir.Write("sub/x", "");
    struct Case {
        std::string name;
        HRESULT expected;
    } cases[] = {
        {"missing.ini", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
        {"big.ini", HRESULT_FROM_WIN32(ERROR_INVALID_DATA)},
        {"sub", HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)},
    };
    for (const Case& c : cases) {
        CVQIniFile ini;
        ini.SetValue(L"Kept", L"k", L"v");
        const CVQIniFile before = ini;
        EXPECT_EQ(ini.Load(dir.WPath(c.name)), c.expected) << c.name;
        EXPECT_TRUE(ini == before) << c.name;
    }
}
