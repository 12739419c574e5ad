/*
 * Checks how skin descriptor files are parsed and collected from folders. The parsing tests go
 * from the bare section text, which yields colour schemes, to a whole descriptor, whose first line
 * must also give the skin's name. The folder tests then run the same parsing over the shipped
 * styles and over a temporary tree, where unusable files have to be passed over without an error.
 */
#include "app/shell/themes/VQSkinFiles.h"

#include "core/resources/VQResources.h"
#include "platform/win/StrConv.h"
#include "testsupport/ScopedTempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using QBUI::SSkinColorScheme;
using QBUI::SSkinRecord;

namespace {

TEST(SkinThemesIniTest, SchemesAsTheThemeListNamesThem)
{
    // A scheme needs both ColorSchemes and Sizes inside one file section, in either order. The
    // part of the header after the dot plus ".ini" becomes the file name, so [File.A] gives A.ini
    // and a bare [File] gives ".ini". Once a section has its scheme, further keys are ignored: c
    // and s stay, d and t are dropped.
    const struct {
        const char* name;
        std::wstring text;
        std::vector<SSkinColorScheme> schemes;
    } cases[] = {
        {"one section", L"[File.NormalBlue]\nColorSchemes = NormalColor\nSizes = NormalSize\n",
         {{L"NormalBlue.ini", L"NormalColor", L"NormalSize"}}},
        {"another section ends the file section", L"[File.X]\nSizes=NormalSize\n[ColorScheme.Y]\nColorSchemes=Y\n", {}},
        {"headers and keys without regard to case", L"[FILE.A]\ncolorschemes=c\nSIZES=s", {{L"A.ini", L"c", L"s"}}},
        {"indented lines, comments, CR LF", L"  ; note\r\n\t[File.A]\r\n   ColorSchemes=c\r\n\r\nSizes=s\r\n",
         {{L"A.ini", L"c", L"s"}}},
        {"one scheme per section", L"[File.A]\nColorSchemes=c\nSizes=s\nColorSchemes=d\nSizes=t\n",
         {{L"A.ini", L"c", L"s"}}},
        {"two sections in order", L"[File.B]\nSizes=s\nColorSchemes=c\n[File.A]\nColorSchemes=d\nSizes=t\n",
         {{L"B.ini", L"c", L"s"}, {L"A.ini", L"d", L"t"}}},
        {"keys outside a file section", L"ColorSchemes=c\nSizes=s\n", {}},
        {"a key line without equals", L"[File.A]\nColorSchemes c\nSizes=s\n", {}},
        {"values trimmed on the left only", L"[File.A]\nColorSchemes=  c  \nSizes=\ts\n", {{L"A.ini", L"c  ", L"s"}}},
        {"an empty value sets nothing", L"[File.A]\nColorSchemes=\nSizes=s\n", {}},
        {"a bare file header", L"[File]\nColorSchemes=c\nSizes=s\n", {{L".ini", L"c", L"s"}}},
        {"empty text", L"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QBUI::ParseSkinThemesIni(c.text), c.schemes);
    }
}

TEST(SkinDescriptorTest, TheFirstLineNamesTheSkin)
{
    // Starts with the line break that ends the name line, so a case ending in a carriage return
    // gets a full CR LF.
    const std::string body = "\n[File.NormalBlue]\nColorSchemes=NormalColor\nSizes=NormalSize\n";
    // The name counts only on the first line and with this exact spelling of the key, unlike the
    // section keys, whose case is free. A name of 300 characters is cut to 255.
    const struct {
        const char* name;
        std::string bytes;
        bool ok;
        std::wstring displayName;
    } cases[] = {
        {"name", "Name=Office 2007" + body, true, L"Office 2007"},
        {"CR LF and byte-order mark", "\xEF\xBB\xBFName=Blue\r" + body, true, L"Blue"},
        {"no name line", "[File.NormalBlue]\nColorSchemes=NormalColor\nSizes=NormalSize\n", false, L""},
        {"name on the second line", "; skin\nName=Blue" + body, false, L""},
        {"empty name", "Name=" + body, false, L""},
        {"key of another case", "name=Blue" + body, false, L""},
        {"no scheme", std::string("Name=Blue\n[File.A]\nSizes=s\n"), false, L""},
        {"long name cut", "Name=" + std::string(300, 'n') + body, true, std::wstring(255, L'n')},
        {"empty", "", false, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SSkinRecord record;
        EXPECT_EQ(QBUI::ParseSkinDescriptor(c.bytes, record), c.ok);
        // A refused descriptor leaves the record empty, even in the "no scheme" case, where a
        // valid name was read.
        EXPECT_EQ(record.displayName, c.displayName);
        EXPECT_EQ(record.schemes.size(), c.ok ? 1u : 0u);
    }
}

TEST(SkinDescriptorTest, BytesThatAreNotUtf8Survive)
{
    SSkinRecord record;
    // A lone E9 or FF byte is not valid UTF-8. Each must come back unchanged after the trip
    // through wide text, in the name, the section header and the value alike.
    ASSERT_TRUE(QBUI::ParseSkinDescriptor("Name=Caf\xE9\n[File.N\xFF]\nColorSchemes=c\xE9\nSizes=s\n", record));
    EXPECT_EQ(qbwin::WideToUtf8(record.displayName), "Caf\xE9");
    ASSERT_EQ(record.schemes.size(), 1u);
    EXPECT_EQ(qbwin::WideToUtf8(record.schemes[0].iniFileName), "N\xFF.ini");
    EXPECT_EQ(qbwin::WideToUtf8(record.schemes[0].scheme), "c\xE9");
}

TEST(SkinFilesTest, TheShippedDescriptors)
{
    std::vector<SSkinRecord> list;
    // Reads the real data folder, so adding, removing or renaming a shipped skin changes the
    // expectations below.
    QBUI::CollectFolderSkins(list, qbwin::Utf8ToWide(QB_DATA_DIR "/styles"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].displayName, L"Classic");
    EXPECT_EQ(list[0].schemes.size(), 1u);
    EXPECT_EQ(list[1].displayName, L"Office 2007");
    EXPECT_TRUE(list[1].path.ends_with(L"/Office2007.qbskin"));
    // The order matters, because the vectors are compared element by element.
    const std::vector<SSkinColorScheme> office = {
        {L"NormalBlue.ini", L"NormalColor", L"NormalSize"},
        {L"NormalAqua.ini", L"Aqua", L"NormalSize"},
        {L"NormalSilver.ini", L"Silver", L"NormalSize"},
        {L"NormalBlack.ini", L"Black", L"NormalSize"},
    };
    EXPECT_EQ(list[1].schemes, office);
}

TEST(SkinFilesTest, CollectsDescriptorsOfAFolderTree)
{
    ScopedTempDir dir;
    const std::string skin = "\n[File.A]\nColorSchemes=c\nSizes=s\n";
    // Written before a.QBSKIN yet expected after it, so the list does not follow the order of
    // creation.
    dir.Write("b.qbskin", "Name=B" + skin);
    dir.Write("a.QBSKIN", "Name=A" + skin);
    dir.Write("notes.txt", "Name=Text" + skin);
    dir.Write("noname.qbskin", skin);
    // The filler alone reaches the size limit, so the name and section in front of it push the
    // file over.
    dir.Write("big.qbskin", "Name=Big" + skin + std::string(QBUI::kMaxSkinFileSize, ';'));
    dir.Write("deeper/c.qbskin", "Name=C" + skin);
    // The link leads back to the top folder. A walk that followed it would meet the same
    // descriptors again, so the count of 3 below also shows that it is not followed.
    fs::create_directory_symlink(dir.Path(), dir.Path() / "deeper" / "loop");

    std::vector<SSkinRecord> flat;
    QBUI::CollectFolderSkins(flat, dir.WPath());
    ASSERT_EQ(flat.size(), 2u);
    EXPECT_EQ(flat[0].displayName, L"A");
    EXPECT_EQ(flat[0].path, dir.WPath("a.QBSKIN"));
    EXPECT_EQ(flat[1].displayName, L"B");

    // The tree list keeps A and B in front and adds C from the subfolder, which the flat list left
    // out.
    std::vector<SSkinRecord> tree;
    QBUI::CollectSkins(tree, dir.WPath(), true);
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_EQ(tree[2].displayName, L"C");

    // A folder that does not exist gives an empty list and no exception.
    std::vector<SSkinRecord> none;
    QBUI::CollectSkins(none, dir.WPath("missing"), true);
    EXPECT_TRUE(none.empty());
}

TEST(SkinFilesTest, TheStylesFolderIsBesideTheResourceFolder)
{
    // The last folder name is replaced by "styles", and the trailing slash does not count as a
    // further level.
    SetRCDllFolder(L"/opt/qb/share/quillbrook/rcdll/");
    EXPECT_EQ(QBUI::GetStylesFolder(), L"/opt/qb/share/quillbrook/styles");
    // The folder is set for the whole process, so the path is not left behind for later tests.
    SetRCDllFolder(L"");
}

} // namespace
