/*
 * Exercises the look-ups of strings, icons, bitmaps, custom data and dialog templates against a
 * small resource folder built on disk. The fixture writes string tables and typed subfolders,
 * points the process-wide folder setting at them and loads the modules, and the free look-up
 * functions then read those shared modules. Because that state is global, whoever sets the folder
 * clears it again before the test ends. The last group works on a string table object alone, with
 * malformed tables, odd paths and the tables that ship with the program.
 */
#include "core/resources/CResModules.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "core/errors/VQSingleton.h"
#include "platform/win/StrConv.h"
#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

namespace {

// Builds the first 29 bytes of a PNG: the 8-byte signature, the IHDR length and tag, width, height
// and five format bytes. There is no checksum and no pixel data, so it suits code that takes the
// picture's size from the header.
std::string Png(std::uint32_t w, std::uint32_t h)
{
    // The explicit length of 16 is needed because the literal holds NUL bytes, at which the plain
    // constructor would stop.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores its numbers with the high byte first, so a width of 200 goes out as 00 00 00 C8.
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            png += static_cast<char>((v >> shift) & 0xFF);
    // The length of 5 keeps the three trailing zero bytes.
    return png + std::string("\x08\x06\0\0\0", 5);
}

} // namespace

// Gives a test its own folder, in which 101 is a common string, 5003 to 5005 are language strings
// and the numbered files are icons, bitmaps and custom data.
class ResourcesTest : public testing::Test {
protected:
    // The order matters: the tables have to be on disk before LoadResourceModules runs, since
    // loading from a folder without them throws.
    void SetUp() override
    {
        m_dir.Write("strings-common.xml", "<strings><string id=\"101\">Quillbrook</string></strings>");
        // Covers an XML comment between entries, outer spaces with an entity and a raw UTF-8
        // letter, and an entry whose text is empty.
        m_dir.Write("strings-1033.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<strings langid=\"1033\">"
                                        "<!-- a comment -->"
                                        "<string id=\"5003\">File</string>"
                                        "<string id=\"5004\">  spaced &amp; \xC3\xA9 </string>"
                                        "<string id=\"5005\"></string>"
                                        "</strings>");
        m_dir.Write("icons/130.png", Png(48, 48));
        // Has the right name and extension but no picture inside, so it can be listed yet not
        // loaded.
        m_dir.Write("icons/131.png", "not a png");
        m_dir.Write("bitmaps/140.png", Png(200, 30));
        m_dir.Write("custom/150.txt", "english data");
        SetRCDllFolder(m_dir.WPath());
        LoadResourceModules();
    }
    // Runs before m_dir is destroyed, so the global setting no longer names this folder when the
    // next test starts.
    void TearDown() override { SetRCDllFolder(L""); }
    ScopedTempDir m_dir;
};

TEST_F(ResourcesTest, StringsLoadExactlyAndMissingOnesThrow)
{
    EXPECT_EQ(LoadResStringOrThrow(5003), L"File");
    EXPECT_EQ(LoadResStringOrThrow(5004), L"  spaced & \u00e9 ");
    // An entry with empty text counts as present and gives an empty string; id 5006, which has no
    // entry, throws.
    EXPECT_EQ(LoadResStringOrThrow(5005), L"");
    EXPECT_THROW(LoadResStringOrThrow(5006), CVQRCError);
    std::wstring text = L"keep";
    // The variant without an exception reports the miss by its result and leaves the caller's text
    // as it was.
    EXPECT_FALSE(LoadResString(5006, text));
    EXPECT_EQ(text, L"keep");
    EXPECT_EQ(LoadStringFromCommonRC(101), L"Quillbrook");
    EXPECT_THROW(LoadStringFromCommonRC(5003), CVQRCError); // the language table is not the common one
}

TEST_F(ResourcesTest, IconsBitmapsAndCustomData)
{
    // The kind picks the size: kind 1 gives 16, kinds 0 and 2 give 32, kind 3 gives 48. The source
    // file is 48 by 48 throughout, so the icon carries the requested size and not that of the
    // file.
    struct Case {
        int kind;
        int size;
    } cases[] = {{0, 32}, {1, 16}, {2, 32}, {3, 48}};
    for (const Case& c : cases) {
        auto icon = LoadIconFromCommonRC(130, c.kind);
        EXPECT_EQ(icon->width, c.size) << c.kind;
        EXPECT_EQ(icon->height, c.size) << c.kind;
    }
    EXPECT_THROW(LoadIconFromCommonRC(999, 1), CVQRCError);
    EXPECT_THROW(LoadIconFromCommonRC(131, 1), CVQRCError); // not a picture
    // A bitmap, unlike an icon, keeps the size written in its file.
    auto bitmap = LoadBitmapFromCommonRC(140);
    EXPECT_EQ(bitmap->width, 200);
    EXPECT_EQ(bitmap->height, 30);

    auto data = LoadCustomResource(150);
    EXPECT_EQ(std::string(data->begin(), data->end()), "english data");
    EXPECT_THROW(LoadCustomResource(151), CVQRCError);

    std::vector<std::wstring> names;
    // Names are listed without their extension, and 131 is among them although it cannot be
    // loaded: listing does not look at the content.
    EnumResourceNamesToVector(*GetResModules().GetModule(CResModules::SlotCommon), L"ICON", names);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"130", L"131"}));
}

TEST_F(ResourcesTest, ResourceFilesAreFoundByTheirIdAsTheFolderChanges)
{
    // The set-up covers a bare name, the same id with and without an extension, a leading zero,
    // and an id that is merely the tail of a longer name.
    m_dir.Write("bitmaps/141", Png(1, 1));
    m_dir.Write("bitmaps/142.bmp", Png(2, 2));
    m_dir.Write("bitmaps/142", Png(3, 3));
    m_dir.Write("bitmaps/0143.png", Png(4, 4));
    m_dir.Write("bitmaps/sub144.png", Png(5, 5));
    const auto module = GetResModules().GetModule(CResModules::SlotCommon);
    const std::filesystem::path bitmaps = m_dir.Path() / "bitmaps";
    struct Case {
        // For 142 the bare name wins over 142.bmp. Neither 0143.png nor sub144.png counts as 143
        // or 144, because the name before the extension has to be the id exactly.
        UINT id;
        const char* file; // empty: not found
    } cases[] = {{140, "140.png"}, {141, "141"}, {142, "142"}, {143, ""}, {144, ""}, {145, ""}};
    for (const Case& c : cases) {
        const std::wstring expected = *c.file ? qbwin::Utf8ToWide((bitmaps / c.file).string()) : L"";
        EXPECT_EQ(module->FindResourceFile(L"BITMAP", c.id), expected) << c.id;
    }
    // Width 3 belongs to the bare file 142; 142.bmp would have given 2.
    EXPECT_EQ(LoadBitmapFromCommonRC(142)->width, 3);
    // This miss comes before 145.png is written, so the successful load further down also shows
    // that a failed look-up is not remembered.
    EXPECT_THROW(LoadBitmapFromCommonRC(145), CVQRCError);

    // Added after the folder was read: found; removed: no longer found, nor loaded anew.
    m_dir.Write("bitmaps/145.png", Png(6, 6));
    EXPECT_EQ(LoadBitmapFromCommonRC(145)->width, 6);
    std::filesystem::remove(bitmaps / "141");
    // The same id was found in the loop above, so a stale folder listing would still return its
    // path here.
    EXPECT_EQ(module->FindResourceFile(L"BITMAP", 141), L"");
    EXPECT_THROW(LoadBitmapFromCommonRC(141), CVQRCError);
    // Renamed: found under its new name only.
    std::filesystem::rename(bitmaps / "140.png", bitmaps / "146.png");
    EXPECT_EQ(module->FindResourceFile(L"BITMAP", 140), L"");
    EXPECT_EQ(module->FindResourceFile(L"BITMAP", 146), qbwin::Utf8ToWide((bitmaps / "146.png").string()));
    EXPECT_EQ(module->FindResourceFile(L"ICON", 146), L""); // each type has its own folder
}

TEST_F(ResourcesTest, CustomDataComesFromTheCurrentModuleFirst)
{
    ScopedTempDir current;
    current.Write("strings-1031.xml", "<strings/>");
    current.Write("custom/150.bin", "current data");
    // Replaces the fixture's modules. The arguments are the common, language and current tables,
    // and a module's other resources are looked for in the folder of its table.
    ASSERT_TRUE(GetResModules().Load(m_dir.WPath("strings-common.xml"), m_dir.WPath("strings-1033.xml"),
                                     current.WPath("strings-1031.xml")));
    auto data = LoadCustomResource(150);
    EXPECT_EQ(std::string(data->begin(), data->end()), "current data");
    // The current module has no 152, so the search goes on to the next one. The file is written
    // after Load and is still found.
    m_dir.Write("custom/152", "only in the language module");
    // The text "only in the language module" is 27 characters long.
    EXPECT_EQ(LoadCustomResource(152)->size(), 27u);
}

TEST_F(ResourcesTest, DialogTemplatesComeFromTheCurrentModuleThenTheCommonOne)
{
    ScopedTempDir current;
    current.Write("strings-1031.xml", "<strings/>");
    current.Write("dialogs/200.ui", "current");
    current.Write("dialogs/202.ui", "current only");
    m_dir.Write("dialogs/200.ui", "common");
    m_dir.Write("dialogs/201.ui", "common only");
    ASSERT_TRUE(GetResModules().Load(m_dir.WPath("strings-common.xml"), m_dir.WPath("strings-1033.xml"),
                                     current.WPath("strings-1031.xml")));
    // Slot 0 is the current module and slot 2 the common one. Dialog 200 exists in both and comes
    // from slot 0; 201 is absent from the current module and comes from slot 2; for 203 the slot
    // is still -1 after the call.
    struct Case {
        UINT id;
        bool found;
        int slot;
    } cases[] = {{200, true, 0}, {201, true, 2}, {202, true, 0}, {203, false, -1}};
    for (const Case& c : cases) {
        int slot = -1;
        EXPECT_EQ(FindDialogResource(c.id, slot), c.found) << c.id;
        EXPECT_EQ(slot, c.slot) << c.id;
    }
}

TEST_F(ResourcesTest, ModulesAreReplacedWholeOrNotAtAll)
{
    ScopedTempDir other;
    other.Write("strings-1033.xml", "<strings><string id=\"5003\">Other</string></strings>");
    // The first two tables are good and only the third does not exist, yet the call fails as a
    // whole and 5003 still reads "File" from the earlier set.
    EXPECT_FALSE(GetResModules().Load(m_dir.WPath("strings-common.xml"), other.WPath("strings-1033.xml"),
                                      other.WPath("missing.xml")));
    EXPECT_EQ(LoadResStringOrThrow(5003), L"File");
    // The current module may be left out; the new language table then answers.
    EXPECT_TRUE(GetResModules().Load(m_dir.WPath("strings-common.xml"), other.WPath("strings-1033.xml")));
    EXPECT_EQ(LoadResStringOrThrow(5003), L"Other");
}

// Uses no fixture, because the fixture would already have loaded working modules.
TEST(ResourceModules, MissingModulesGiveTheReinstallMessage)
{
    ScopedTempDir empty;
    SetRCDllFolder(empty.WPath());
    try {
        LoadResourceModules();
        FAIL() << "no error";
    } catch (const CVQError& e) {
        EXPECT_EQ(e.GetCode(), E_FAIL);
        EXPECT_EQ(e.GetDescription(), L"Unable to locate or initialize resource modules (rcdllen.dll, cmnrc.dll). "
                                      L"Please, reinstall application.");
    }
    SetRCDllFolder(L"");
}

// With no folder set and nothing loaded, the first string look-up loads the shipped
// modules (the test executable has no rcdll beside it: the source tree's data is used).
TEST(ResourceModules, FirstLookUpLoadsTheShippedModules)
{
    SetRCDllFolder(L"");
    // Drops modules loaded by earlier tests. The first access after that throws, and the one after
    // it creates a new object that has nothing loaded yet.
    CVQSingletonHolder<CResModules>::Destroy();
    EXPECT_THROW(GetResModules(), std::logic_error); // Dead Reference Detected
    EXPECT_FALSE(GetResModules().IsLoaded());
    // This look-up is what triggers the loading; the access to the singleton just before did not.
    EXPECT_EQ(LoadStringFromCommonRC(101), L"Quillbrook");
    EXPECT_TRUE(GetResModules().IsLoaded());
}

TEST(ResStringTable, BrokenTablesAreRefused)
{
    ScopedTempDir dir;
    // The second field is a fragment that the error text must contain, so a table refused for a
    // different reason fails the test.
    struct Case {
        const char* content;
        const char* why;
    } cases[] = {
        {"<strings><string id=\"1\">a</string><string id=\"1\">b</string></strings>", "twice"},
        {"<strings><string id=\"x1\">a</string></strings>", "id"},
        {"<strings><string>a</string></strings>", "id"},
        {"<strings><string id=\"-1\">a</string></strings>", "id"},
        {"<strings><string id=\"1\">a</string>", "cannot read"},
        {"<table/>", "root"},
    };
    for (const Case& c : cases) {
        dir.Write("t.xml", c.content);
        CResStringTable table;
        std::wstring error;
        EXPECT_FALSE(table.LoadFromFile(dir.WPath("t.xml"), &error)) << c.content;
        EXPECT_NE(qbwin::WideToUtf8(error).find(c.why), std::string::npos) << qbwin::WideToUtf8(error);
        // In the first case one valid entry precedes the duplicate, so a size of 0 shows that
        // nothing read before the error is kept.
        EXPECT_EQ(table.Size(), 0u);
    }
}

TEST(ResStringTable, PathHoldingANulIsRefused)
{
    // Cut at the NUL, the path would name the table beside it.
    ScopedTempDir dir;
    // This table is valid by itself, so the refusal can come only from the NUL in the path.
    dir.Write("t.xml", "<strings><string id=\"1\">loaded</string></strings>");
    CResStringTable table;
    std::wstring error;
    EXPECT_FALSE(table.LoadFromFile(dir.WPath("t.xml") + std::wstring(1, L'\0') + L"other.xml", &error));
    EXPECT_NE(error.find(L"NUL"), std::wstring::npos);
    EXPECT_EQ(table.Size(), 0u);
}

TEST(ResStringTable, ExternalEntitiesAreNotRead)
{
    ScopedTempDir dir;
    dir.Write("secret.txt", "secret-content");
    dir.Write("t.xml", "<!DOCTYPE strings [<!ENTITY e SYSTEM \"" + (dir.Path() / "secret.txt").string() +
                           "\">]><strings><string id=\"1\">x&e;</string></strings>");
    CResStringTable table;
    std::wstring text;
    // Both outcomes are accepted, refusing the table or loading it without the entity's text; the
    // test fails only if the file's content shows up.
    if (table.LoadFromFile(dir.WPath("t.xml")) && table.Find(1, text)) {
        EXPECT_EQ(text.find(L"secret"), std::wstring::npos);
    }
}

// The tables that ship with the program must load: every helper appends to them.
TEST(ResStringTable, ShippedTablesLoad)
{
    for (const char* name : {"strings-1033.xml", "strings-common.xml"}) {
        CResStringTable table;
        std::wstring error;
        EXPECT_TRUE(table.LoadFromFile(qbwin::Utf8ToWide(std::string(QB_DATA_DIR) + "/rcdll/" + name), &error))
            << qbwin::WideToUtf8(error);
    }
    CResStringTable common;
    // Stops the test if the table does not load, as the look-up below would then say nothing about
    // its content.
    ASSERT_TRUE(common.LoadFromFile(qbwin::Utf8ToWide(std::string(QB_DATA_DIR) + "/rcdll/strings-common.xml")));
    std::wstring folderName;
    EXPECT_TRUE(common.Find(101, folderName));
    EXPECT_EQ(folderName, L"Quillbrook");
}
