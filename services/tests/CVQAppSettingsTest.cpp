// The settings record and its file: the defaults, what a partial file gives, a save read back
// group by group, and which of the two folders a save goes to and a load reads first.

#include "services/settings/CVQAppSettings.h"
#include "services/settings/VQAppSettingsFile.h"

#include "core/settings/CVQIniFile.h"
#include "core/settings/CVQPropExchangeIni.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The id expected after "cleaner:" in the default update exclusions. It is spelled out here, so a
// change of the record's default makes the defaults test fail.
const GUID kNotesCleaner = qbwin::MakeGuid(0xB2B7AFFE, 0x862D, 0x497D, {0xA4, 0x0A, 0xC3, 0xAF, 0x6F, 0x44, 0x5A, 0xA4});

// Both folders in a temporary tree; whether the program folder takes files is the test's.
struct SPlaces {
    // Only the program folder is created. config/quillbrook stays missing until a save or a test's
    // own Write makes it, so a save for the user also exercises the making of that folder.
    explicit SPlaces(bool programWritable = true)
    {
        places.programFolder = dir.WPath("program");
        places.userFolder = dir.WPath("config/quillbrook");
        std::filesystem::create_directories(dir.Path() / "program");
        SetProgramWritable(programWritable);
    }
    // The flag is captured by value, and false answers without running the real probe. The folder
    // thus counts as read-only while its permissions stay as they are, so the outcome does not
    // depend on the account that runs the tests, and a test can still put files there with
    // dir.Write.
    void SetProgramWritable(bool writable)
    {
        places.canCreateFileIn = [writable](const std::wstring& folder) { return writable && CanCreateFileIn(folder); };
    }
    // Both file paths are built from dir and not from places, so the tests notice when the code
    // writes under another name or in another folder.
    std::filesystem::path ProgramFile() const { return dir.Path() / "program" / "settings.ini"; }
    std::filesystem::path UserFile() const { return dir.Path() / "config" / "quillbrook" / "settings.ini"; }

    ScopedTempDir dir;
    SAppSettingsPlaces places;
};

// Reads a settings text with no file or folder involved. The exchange starts from a new record, so
// whatever the text lacks shows up as the default in the result.
CVQAppSettings LoadFromText(const std::string& text)
{
    CVQIniFile ini = CVQIniFile::Parse(text);
    // The last argument true makes the exchange read from ini into the record;
    // TheMaskChoosesTheGroups passes false to go the other way.
    CVQPropExchangeIni px(ini, kAppSettingsSection, true);
    CVQAppSettings settings;
    settings.Exchange(CVQAppSettings::kGroupAll, px);
    return settings;
}

// Every field away from its default, strings with what a line-based text must carry.
CVQAppSettings NonDefaultSettings()
{
    // A new saved field belongs here too, with a value other than its default. Left at the default
    // it would be equal after a load even if the save had dropped it, and ASaveReadsBackEveryGroup
    // would still pass.
    CVQAppSettings s;
    s.m_bLoadLastCatalog = false;
    // The value holds an equals sign, a semicolon and characters outside ASCII, none of which may
    // cut it short or change it on the way through the file.
    s.m_strLastCatalogPath = L"/home/u/Kataloge/Gr\u00fc\u00dfe = Musik; \u65e5\u672c.qbc";
    s.m_bDayTipShowAtStartUp = false;
    s.m_dwDayTipNextTip = 17;
    s.m_bDoAutoSoftUpdate = true;
    s.m_nAutoSoftUpdatePeriod = 3;
    // The spaces at both ends belong to the value, so a reader that trims without restoring them
    // fails the comparison.
    s.m_strFileCachePath = L"  /var/cache/qb  ";
    s.m_bDisplayISIDTip = true;
    s.m_tLastSoftwareUpdateDate = 1765729478;
    s.m_bProcessNestedCategories = true;
    s.m_strCopyActualFilesTargetDir = L"/tmp/target";
    s.m_strCatImpExpPath = L"/tmp/x.xml";
    s.m_strSkinResourcePath = L"/usr/share/quillbrook/skins/Blue.qss";
    s.m_strSkinIniFileName = L"Blue.ini";
    s.m_dwLangID = 1031;
    s.m_bExpandTreeOnClick = true;
    s.m_nScanRestriction = -3;
    s.m_nUpdateRestriction = 4;
    s.m_nUpdateModeFile = 2;
    s.m_nUpdateModeFolder = 1;
    s.m_strUpdateCleanerExclusions = L""; // the user keeps nothing: not the default again
    s.m_bEjectMediaOnScan = false;
    s.m_bAutoSaveCatalog = false;
    s.m_bPlaySoundOnScanComplete = true;
    s.m_bDisplayDialogAgain = true;
    // A raw line break would end the entry early, so both kinds have to be carried in another
    // form. "%41" must come back as these three characters and not as a decoded letter.
    s.m_strScanSoundPath = L"first line\nsecond line\r\n%41 #not a comment [x]";
    s.m_guidLastSelectedProfile = qbwin::MakeGuid(0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8});
    s.m_bSuppressWarnings = false;
    s.m_bLogScanning = true;
    s.m_strLastScanPath = L"/media/user/DISC/";
    s.m_nExtractorSeconds = 7;
    s.m_dwDefaultType = 3;
    s.m_dwTermSearchKind = 2;
    s.m_dwFieldSearchKind = 1;
    // The largest unsigned 32-bit value; passing it through a signed 32-bit number would lose it.
    s.m_dwSearchLimit = 4294967295u;
    s.m_strTermProperties = L"SDAAls";
    s.m_bReuseResultView = false;
    s.m_nLogLevel = 4;
    s.m_dwMaxLogEntries = 50;
    return s;
}

} // namespace

// The defaults are pinned as literals because a load gives them for everything a file lacks.
// Changing one therefore also changes what an existing partial file loads as.
TEST(CVQAppSettings, ANewRecordHoldsTheDefaults)
{
    const CVQAppSettings s;
    EXPECT_TRUE(s.m_bLoadLastCatalog);
    EXPECT_TRUE(s.m_bDayTipShowAtStartUp);
    EXPECT_FALSE(s.m_bDoAutoSoftUpdate);
    EXPECT_EQ(s.m_nAutoSoftUpdatePeriod, 1);
    EXPECT_EQ(s.m_tLastSoftwareUpdateDate, 0);
    EXPECT_EQ(s.m_dwLangID, 1033u);
    EXPECT_EQ(s.m_nUpdateModeFile, 1);
    EXPECT_EQ(s.m_nUpdateModeFolder, 2);
    // An update keeps the user notes unless the user says otherwise.
    EXPECT_EQ(s.m_strUpdateCleanerExclusions, L"cleaner:" + qbwin::GuidToString(kNotesCleaner));
    EXPECT_TRUE(s.m_bEjectMediaOnScan);
    EXPECT_TRUE(s.m_bAutoSaveCatalog);
    EXPECT_TRUE(s.m_bSuppressWarnings);
    EXPECT_EQ(s.m_guidLastSelectedProfile, GUID_NULL);
    EXPECT_EQ(s.m_nExtractorSeconds, 30);
    EXPECT_EQ(s.m_dwDefaultType, 1u);
    EXPECT_EQ(s.m_dwSearchLimit, 100u);
    EXPECT_EQ(s.m_strTermProperties, L"SDAAls,SDADesc");
    EXPECT_TRUE(s.m_bReuseResultView);
    EXPECT_EQ(s.m_nLogLevel, 2);
    EXPECT_EQ(s.m_dwMaxLogEntries, 10000u);

    // Loading an empty text changes none of them.
    EXPECT_TRUE(LoadFromText("") == s);
}

TEST(CVQAppSettings, AFileWithOnlyTheLanguageGivesEveryOtherValueItsDefault)
{
    CVQAppSettings expected;
    expected.m_dwLangID = 1031;
    EXPECT_TRUE(LoadFromText("[Settings\\UI]\nLangID=1031\n") == expected);

    // Loading over a changed record puts the defaults back for what the file lacks.
    SPlaces p;
    p.dir.Write("program/settings.ini", "[Settings\\UI]\nLangID=1031\n");
    CVQAppSettings loaded = NonDefaultSettings();
    // A file with a single key still counts as a successful load.
    EXPECT_EQ(LoadAppSettings(loaded, p.places), S_OK);
    EXPECT_TRUE(loaded == expected);
}

TEST(CVQAppSettings, AnUpdatePeriodOutsideTheCodesIsKept)
{
    // The number is taken over as read, with no range check, so code that uses the period can meet
    // a value outside the known codes. ExtractorSeconds is treated differently and falls back to
    // its default.
    const CVQAppSettings s = LoadFromText("[Settings\\Application]\nAutoSoftUpdatePeriod=5\n");
    EXPECT_EQ(s.m_nAutoSoftUpdatePeriod, 5);
}

TEST(CVQAppSettings, ValuesThatDoNotParseLoadTheDefault)
{
    // Left untouched, as each bad value must give the default and not zero or a partly read
    // number. The text tries a number, a flag, a GUID and a date; "yes" is not accepted for a
    // flag, or ExpandTreeOnClick would differ from its default.
    CVQAppSettings expected;
    const CVQAppSettings s = LoadFromText("[Settings\\UI]\nLangID=German\nExpandTreeOnClick=yes\n"
                                          "[Settings\\CommonScan]\nLastSelectedProfile={not a guid}\n"
                                          "[Settings\\Application]\nLastSoftwareUpdateDate=yesterday\n");
    EXPECT_TRUE(s == expected);
}

TEST(CVQAppSettings, TheExtractorsSecondsOutsideTheirRangeLoadTheDefault)
{
    // The range is 1 to 3600 with both ends included. A value outside it is not clamped: 3601
    // gives the default 30 and not 3600, and 0 gives 30 and not 1. Text that is no number and an
    // empty value end at 30 as well.
    const struct {
        const char* text;
        int seconds;
    } cases[] = {
        {"1", 1}, {"3600", 3600}, {"45", 45}, {"0", 30}, {"-5", 30}, {"3601", 30}, {"2147483647", 30}, {"soon", 30}, {"", 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CVQAppSettings s = LoadFromText(std::string("[Settings\\CommonScan]\nExtractorSeconds=") + c.text + "\n");
        EXPECT_EQ(s.m_nExtractorSeconds, c.seconds);
    }
}

TEST(CVQAppSettings, ASaveReadsBackEveryGroup)
{
    SPlaces p;
    const CVQAppSettings saved = NonDefaultSettings();
    // The program folder takes files here, so the save goes there and no second copy appears in
    // the user's folder.
    ASSERT_EQ(SaveAppSettings(saved, p.places), S_OK);
    ASSERT_TRUE(std::filesystem::exists(p.ProgramFile()));
    EXPECT_FALSE(std::filesystem::exists(p.UserFile()));

    CVQAppSettings loaded;
    ASSERT_EQ(LoadAppSettings(loaded, p.places), S_OK);
    EXPECT_TRUE(loaded == saved);
    // The comparison of whole records says only true or false. These three fields are compared
    // again on their own so that a failure prints their values.
    EXPECT_EQ(loaded.m_strScanSoundPath, saved.m_strScanSoundPath);
    EXPECT_EQ(loaded.m_tLastSoftwareUpdateDate, 1765729478);
    EXPECT_EQ(loaded.m_guidLastSelectedProfile, saved.m_guidLastSelectedProfile);

    // One group a section under "Settings", in the record's order.
    const CVQIniFile ini = CVQIniFile::Parse(ScopedTempDir::Read(p.ProgramFile()));
    std::vector<std::wstring> sections;
    for (const auto& section : ini.GetSections())
        sections.push_back(section.name);
    // Comparing the whole list checks the order and also that no further section was written.
    EXPECT_EQ(sections, (std::vector<std::wstring>{L"Settings\\Application", L"Settings\\UI", L"Settings\\CommonScan",
                                                   L"Settings\\CatSearch", L"Settings\\AppLog"}));
    std::wstring guid;
    ASSERT_TRUE(ini.GetValue(L"Settings\\CommonScan", L"LastSelectedProfile", guid));
    // The text form is fixed as well as the value: the last eight bytes 1 to 8 are written with
    // two digits each, the first two as 0102 and the other six as 030405060708.
    EXPECT_EQ(guid, L"{12345678-9ABC-DEF0-0102-030405060708}");
}

TEST(CVQAppSettings, TheMaskChoosesTheGroups)
{
    const CVQAppSettings changed = NonDefaultSettings();
    CVQIniFile ini;
    {
        // Exchange serves both directions and may write to the record, so it runs on a copy and
        // not on the const original.
        CVQAppSettings source = changed;
        CVQPropExchangeIni px(ini, kAppSettingsSection, false);
        // Groups are bits and can be combined. The three groups left out must not even leave an
        // empty section behind, which the count of two below checks.
        source.Exchange(CVQAppSettings::kGroupUI | CVQAppSettings::kGroupAppLog, px);
    }
    ASSERT_EQ(ini.GetSections().size(), 2u);
    EXPECT_EQ(ini.GetSections()[0].name, L"Settings\\UI");
    EXPECT_EQ(ini.GetSections()[1].name, L"Settings\\AppLog");

    // Loading one group leaves the others as they were.
    CVQAppSettings loaded;
    CVQPropExchangeIni px(ini, kAppSettingsSection, true);
    // ini also holds the changed UI values. A load that ignored the mask would take LangID 1031
    // from there, and the comparison with expected, where it is still 1033, would fail.
    loaded.Exchange(CVQAppSettings::kGroupAppLog, px);
    CVQAppSettings expected;
    expected.m_nLogLevel = changed.m_nLogLevel;
    expected.m_dwMaxLogEntries = changed.m_dwMaxLogEntries;
    EXPECT_TRUE(loaded == expected);
}

TEST(CVQAppSettings, AReadOnlyProgramFolderSavesForTheUserAndTheNextLoadReadsThat)
{
    // Three languages keep the sources apart in this test: 1036 is the file beside the program,
    // 1031 the one saved for the user, and 1033 the default if nothing were read.
    SPlaces p(false);
    // A file beside the program from before (an installer's, or saved while it was writable).
    p.dir.Write("program/settings.ini", "[Settings\\UI]\nLangID=1036\n");

    CVQAppSettings saved;
    saved.m_dwLangID = 1031;
    ASSERT_EQ(SaveAppSettings(saved, p.places), S_OK); // makes the user's folder
    EXPECT_EQ(ScopedTempDir::Read(p.ProgramFile()), "[Settings\\UI]\nLangID=1036\n");
    ASSERT_TRUE(std::filesystem::exists(p.UserFile()));

    CVQAppSettings loaded;
    ASSERT_EQ(LoadAppSettings(loaded, p.places), S_OK);
    EXPECT_EQ(loaded.m_dwLangID, 1031u); // what was saved, not the older file beside the program
}

TEST(CVQAppSettings, WhichFileALoadReadsFirst)
{
    const std::string one = "[Settings\\UI]\nLangID=1\n";
    const std::string two = "[Settings\\UI]\nLangID=2\n";
    // The last line has kMaxLineLength characters after "k=" and so exceeds the limit by two,
    // which makes the reader refuse the file. LangID=1 stands before that line, so a load that
    // kept what it had read up to there would give 1 where the case expects 2.
    const std::string refused = one + "k=" + std::string(CVQIniFile::kMaxLineLength, 'x') + "\n";
    struct Case {
        const char* name;
        bool programWritable;
        std::optional<std::string> programText, userText; // nullopt: no file
        HRESULT hr;
        DWORD langID;
    } cases[] = {
        {"writable: beside the program first", true, one, two, S_OK, 1},
        {"writable, none beside: the user's", true, std::nullopt, two, S_OK, 2},
        {"read-only: the user's first", false, one, two, S_OK, 2},
        {"read-only, none for the user: beside", false, one, std::nullopt, S_OK, 1},
        {"a refused file: the other one", true, refused, two, S_OK, 2},
        {"none: the defaults", true, std::nullopt, std::nullopt, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), 1033},
    };
    for (const Case& c : cases) {
        SPlaces p(c.programWritable);
        if (c.programText)
            p.dir.Write("program/settings.ini", *c.programText);
        if (c.userText)
            p.dir.Write("config/quillbrook/settings.ini", *c.userText);
        // The record starts with LangID 1031 and log level 4. The expected 1033 and 2 therefore
        // prove that a load resets the record, even when it finds no file and returns an error.
        CVQAppSettings loaded = NonDefaultSettings();
        EXPECT_EQ(LoadAppSettings(loaded, p.places), c.hr) << c.name;
        EXPECT_EQ(loaded.m_dwLangID, c.langID) << c.name;
        EXPECT_EQ(loaded.m_nLogLevel, 2) << c.name; // the rest: defaults
    }
}

TEST(CVQAppSettings, NothingIsSavedWhenTheUsersFolderCannotBeMade)
{
    SPlaces p(false);
    // A plain file named config stands where the parent folder is needed, so config/quillbrook
    // cannot be created.
    p.dir.Write("config", "a file where the folder belongs");
    EXPECT_TRUE(FAILED(SaveAppSettings(NonDefaultSettings(), p.places)));
    // A failed save for the user must not fall back to the program folder, nor replace the file
    // that is in the way.
    EXPECT_FALSE(std::filesystem::exists(p.ProgramFile()));
    EXPECT_EQ(ScopedTempDir::Read(p.dir.Path() / "config"), "a file where the folder belongs");
}

TEST(CVQAppSettings, TheFoldersAreTheProgramsAndTheUsersSettingsFolder)
{
    ScopedTempDir dir;
    ScopedEnv config("XDG_CONFIG_HOME", dir.Path().string());
    const SAppSettingsPlaces places = GetAppSettingsPlaces();
    EXPECT_EQ(places.userFolder, dir.WPath("quillbrook"));
    EXPECT_FALSE(places.programFolder.empty());
    // GetAppSettingsPlaces leaves this function empty; SPlaces is where the tests fill it in.
    EXPECT_FALSE(static_cast<bool>(places.canCreateFileIn));

    // The probe leaves nothing behind, and a folder that is not there takes no file.
    EXPECT_TRUE(CanCreateFileIn(dir.WPath()));
    // The temporary folder is also the parent of userFolder, so the count of zero shows too that
    // asking for the places did not create the user's folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 0);
    EXPECT_FALSE(CanCreateFileIn(dir.WPath("missing")));
}
