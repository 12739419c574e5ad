/*
 * Tests the categories attached to an item and the icons chosen for it. A category collection is
 * written as a small header followed by 8-byte ids, CISCtgIconHelper puts these bytes on the item
 * as its SDACtg attribute, and reading turns the ids back into category objects through the
 * module's categories. The fixture plugs an in-memory double into that module, so erasing an id
 * there plays a deleted category. The icon theme and the resource folder are set through free
 * functions and outlive a single object, so they are put back after use.
 */
#include "model/categories/CISCtgIconHelper.h"
#include "model/categories/CVQCtgIDBufSerializer.h"
#include "model/categories/CVQISCategoriesColROEx.h"
#include "model/categories/CVQISCtgColWeak.h"
#include "model/categories/ISCategoryTexts.h"

#include "model/icons/CVQIconThemeI.h"
#include "model/icons/CVQIconThemeSystemImpl.h"
#include "model/origins/CVQInfOriginFSImpl.h"
#include "model/origins/CVQInfOriginFactory.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/model/CCategoriesTestDouble.h"
#include "testsupport/model/CISTreeTestBuilder.h"

#include "core/archive/VQArchive.h"
#include "core/drives/VQDriveHelpers.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using qbtest::CCategoriesDouble;

// An in-memory theme whose answers come from the two containers that the test fills.
class CThemeDouble : public CVQIconThemeI {
public:
    bool HasIcon(const std::wstring& name) const override { return icons.count(name) != 0; }
    std::vector<std::wstring> GetFileTypeIcons(const std::wstring& fileName) const override
    {
        // Without a dot rfind returns npos, and npos + 1 wraps to 0, so the whole name becomes the
        // key. The lookup is case-sensitive: "photo.JPG" asks for "JPG".
        auto it = types.find(fileName.substr(fileName.rfind(L'.') + 1));
        return it == types.end() ? std::vector<std::wstring>{} : it->second;
    }
    std::set<std::wstring> icons;
    std::map<std::wstring, std::vector<std::wstring>> types;
};

std::vector<BYTE> BufferOf(const CVQBufSerializable& record)
{
    std::vector<BYTE> buffer;
    std::size_t size = 0;
    SaveBufSerializable(record, buffer, size);
    // The size in use is reported apart from the buffer, so the buffer is cut to it before bytes
    // are compared.
    buffer.resize(size);
    return buffer;
}

class ISCategoriesTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite builds its fixture.
    static void SetUpTestSuite() { RegisterInfOriginFactories(); }
    void SetUp() override { tree.module->categories = categories; }
    // The theme is shared by the process, so it is cleared after each test to keep it from
    // reaching the next one.
    void TearDown() override { SetIconTheme(nullptr); }

    std::shared_ptr<CCategoriesDouble> categories = std::make_shared<CCategoriesDouble>();
    CISTreeTestBuilder tree;
    // Built from tree, so it has to stay declared below it: members are initialised in the order
    // of their declaration.
    CVQISImplExPtr item = tree.Add(0, L"notes.txt");
};

TEST_F(ISCategoriesTest, TheBufferFormHoldsTheIdsInOrderAndReadsBack)
{
    CVQISCtgColWeak col;
    // The header is two 32-bit numbers, low byte first: the kind of the collection, 4, and the
    // length in bytes of the ids that follow, here 0.
    EXPECT_EQ(BufferOf(col), (std::vector<BYTE>{4, 0, 0, 0, 0, 0, 0, 0}));

    auto big = categories->Make(0x0102030405060708LL, L"big");
    auto seven = categories->Make(7, L"seven");
    ASSERT_TRUE(col.Add(big));
    ASSERT_TRUE(col.Add(seven));
    EXPECT_FALSE(col.Add(seven)) << "a category is in once";
    EXPECT_EQ(col.GetCount(), 2u);
    EXPECT_EQ(col.GetCollKind(), 4);
    // Two ids of 8 bytes give the length 16. The first id shows the byte order, as
    // 0x0102030405060708 is stored from 08 down to 01.
    EXPECT_EQ(BufferOf(col), (std::vector<BYTE>{4, 0, 0, 0, 16, 0, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1,
                                                7, 0, 0, 0, 0, 0, 0, 0}));

    CISCtgIconHelper helper(item);
    helper.SetCategories(col);
    auto loaded = helper.GetCategories();
    ASSERT_EQ(loaded->GetCount(), 2u);
    CVQISCategoryPtr first;
    ASSERT_TRUE(loaded->Next(first));
    // Compares pointers: reading gives back the very object that the categories hold, not a copy.
    EXPECT_EQ(first, big);
    EXPECT_TRUE(loaded->Contains(seven));

    // A category deleted since is dropped when read, so the next save forgets it.
    categories->byId.erase(7);
    // A new helper reads the item's attribute again, so the result reflects the erased id.
    loaded = CISCtgIconHelper(item).GetCategories();
    EXPECT_EQ(loaded->GetCount(), 1u);
    // 8 bytes of header and one id of 8 bytes.
    EXPECT_EQ(BufferOf(*loaded).size(), 16u);
}

TEST_F(ISCategoriesTest, ADamagedValueIsNeverReadPastItsEnd)
{
    // Category 1 exists, so a count of 0 below means that the bytes were refused and not that the
    // id was unknown.
    categories->Make(1, L"one");
    // The stated length has to fit the bytes that are there. 0xFFFFFFFF plus the 8 bytes of the
    // header would wrap to 7 in 32-bit arithmetic and seem to fit. A stated length of 12 holds one
    // whole id, with 4 bytes left over.
    struct Case {
        std::vector<BYTE> bytes;
        std::size_t count;
    } cases[] = {
        {{}, 0},
        {{4, 0, 0}, 0},                                          // shorter than its header
        {{4, 0, 0, 0, 16, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, 0},  // shorter than its stated length
        {{4, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, 0},               // a huge stated length
        {{5, 0, 0, 0, 8, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, 0},   // another format
        {{4, 0, 0, 0, 12, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9, 9}, 1}, // a remainder stays unread
        {{4, 0, 0, 0, 8, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        ASSERT_TRUE(item->PutAttribute(attrtest::MakeBlob(L"SDACtg", c.bytes)));
        EXPECT_EQ(CISCtgIconHelper(item).GetCategories()->GetCount(), c.count);
    }
    ASSERT_TRUE(item->PutAttribute(std::make_shared<CVQISAttrBLOB>(L"SDACtg")));
    EXPECT_TRUE(CISCtgIconHelper(item).GetCategories()->IsEmpty()) << "a null value has no categories";
}

TEST_F(ISCategoriesTest, NamesAndIdsTexts)
{
    CVQISCtgColWeak col;
    EXPECT_EQ(GetCtgNamesText(col), L"");
    EXPECT_EQ(GetCtgIDsText(col), L"");
    for (auto [id, name] : {std::pair{42LL, L"beta"}, std::pair{7LL, L"Alpha"}, std::pair{-1LL, L"gamma"}})
        col.Add(categories->Make(id, name));
    EXPECT_EQ(GetCtgNamesText(col), L"Alpha; beta; gamma");
    // Ids are ordered as unsigned numbers: -1 appears as 2^64 - 1 and comes last, and 7 stands
    // before 42, which sorting as text would reverse.
    EXPECT_EQ(GetCtgIDsText(col), L"7 42 18446744073709551615");

    // Ids 42, 7 and 42 as stored: 7 first and 42 once.
    CVQCtgIDBufSerializer stored;
    for (LONGLONG id : {42, 7, 42})
        stored.Add(id);
    ASSERT_TRUE(item->PutAttribute(attrtest::MakeBlob(L"SDACtg", BufferOf(stored))));
    auto loaded = CISCtgIconHelper(item).GetCategories();
    EXPECT_EQ(GetCtgIDsText(*loaded), L"7 42");
    // The repeated category stays in the loaded collection and shows twice among the names; only
    // the text of ids merges it.
    EXPECT_EQ(GetCtgNamesText(*loaded), L"Alpha; beta; beta");
}

TEST_F(ISCategoriesTest, ReadOnlyCollectionsKeepEachCategoryOnce)
{
    CVQISCategoriesColROEx children;
    auto a = categories->Make(1, L"a");
    auto b = categories->Make(2, L"b");
    EXPECT_TRUE(children.Add(a));
    EXPECT_TRUE(children.Add(b));
    EXPECT_FALSE(children.Add(a));
    CVQISCategoryPtr next;
    ASSERT_TRUE(children.Next(next));
    EXPECT_EQ(next, a);
    // The first Next has moved the position past a. Removing a shifts b to the front, so the
    // position has to step back with it, or the next call would skip b.
    EXPECT_TRUE(children.Remove(a));
    EXPECT_FALSE(children.Remove(a));
    ASSERT_TRUE(children.Next(next));
    EXPECT_EQ(next, b) << "removing an entry before the position keeps the enumeration in place";
    EXPECT_FALSE(children.Next(next));

    // The two overloads give different answers, so the result of Accept shows which class it
    // dispatched to.
    struct CVisitor : CVQISCategoriesColROVisitorI {
        bool Visit(CVQISCategoriesColRO&) override { return false; }
        bool Visit(CVQISCategoriesColROEx&) override { return true; }
    } visitor;
    CVQISCategoriesColRO plain;
    EXPECT_TRUE(children.Accept(visitor));
    EXPECT_FALSE(plain.Accept(visitor));
}

TEST_F(ISCategoriesTest, IconsComeFromTheThemeWithGenericFallbacks)
{
    auto theme = std::make_shared<CThemeDouble>();
    // Of the names listed for the file types below only image-jpeg is in this set, so jpg finds an
    // icon while both names for xyz fail and the generic text icon is used.
    theme->icons = {L"media-optical", L"folder-remote", L"image-jpeg"};
    theme->types[L"jpg"] = {L"image-jpeg", L"image-x-generic"};
    theme->types[L"xyz"] = {L"chemical-x-xyz", L"chemical-x-generic"};
    SetIconTheme(theme);

    // Kinds 2, 3 and the unlisted 77 share the hard disk icon. The theme does not hold that name,
    // so it is the fallback, given without the theme having it.
    struct Case {
        DWORD driveKind;
        const wchar_t* icon;
    } drives[] = {
        {4, L"folder-remote"},        {VQ_DRIVE_CDR, L"media-optical"}, {VQ_DRIVE_DVD, L"media-optical"},
        {2, L"drive-harddisk"},       {3, L"drive-harddisk"},           {77, L"drive-harddisk"},
    };
    for (const Case& c : drives) {
        auto disc = tree.Add(0, L"");
        // The kind of drive reaches the helper through the item's origin; the item itself has no
        // name to go by.
        tree.SetOrigin(disc, CVQInfOriginFSImpl(1, c.driveKind, L"/media/disc/", L"DISC"));
        SISIcon icon = CISCtgIconHelper(disc).GetIcon(CISCtgIconHelper::kSmallIcon);
        EXPECT_EQ(icon.themeName, c.icon) << c.driveKind;
        EXPECT_FALSE(icon.image);
    }

    struct FileCase {
        const wchar_t* name;
        const wchar_t* icon;
    } files[] = {{L"photo.JPG", L"image-jpeg"}, {L"data.xyz", L"text-x-generic"}, {L"README", L"text-x-generic"}};
    for (const FileCase& c : files) {
        // The double does not fold case, so the upper-case extension needs an entry of its own.
        theme->types[L"JPG"] = theme->types[L"jpg"];
        auto file = tree.Add(0, c.name);
        EXPECT_EQ(CISCtgIconHelper(file).GetIcon(CISCtgIconHelper::kLargeIcon).themeName, c.icon);
    }
    // Neither a name nor an origin: the generic text icon is what remains.
    EXPECT_EQ(CISCtgIconHelper(tree.Add(0, L"")).GetIcon(1).themeName, L"text-x-generic");

    // The program's own icon when the item names one; a missing one is an error.
    ScopedTempDir rc;
    rc.Write("strings-common.xml", "<strings><string id=\"101\">Quillbrook</string></strings>");
    rc.Write("strings-1033.xml", "<strings langid=\"1033\"/>");
    // The length 29 is given because the data holds zero bytes, at which a string built from the
    // literal alone would end. It covers the PNG signature and the start of the header, with 0x30
    // = 48 for width and height.
    rc.Write("icons/103.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x30\0\0\0\x30\x08\x06\0\0\0", 29));
    // The folder has to be filled and set before the modules are loaded from it.
    SetRCDllFolder(rc.WPath());
    LoadResourceModules();
    auto folder = tree.Add(0, L"Holidays");
    ASSERT_TRUE(folder->PutAttribute(attrtest::MakeAttr<CVQISAttrWord>(L"SDAIcon", WORD{103})));
    SISIcon own = CISCtgIconHelper(folder).GetIcon(CISCtgIconHelper::kSmallIcon);
    ASSERT_TRUE(own.image);
    // The file says 48 pixels, so 16 comes from the small size that was asked for.
    EXPECT_EQ(own.image->width, 16);
    ASSERT_TRUE(folder->PutAttribute(attrtest::MakeAttr<CVQISAttrWord>(L"SDAIcon", WORD{999})));
    EXPECT_THROW(CISCtgIconHelper(folder).GetIcon(CISCtgIconHelper::kSmallIcon), CVQRCError);

    // The numbers the scan and the catalogue write have the theme's icon of their kind when
    // the program has no picture of its own; the first name the theme has, else the generic.
    theme->icons.insert({L"folder", L"applications-internet"});
    const std::pair<WORD, const wchar_t*> standIns[] = {
        {102, L"folder"}, {124, L"applications-internet"}, {127, L"audio-x-generic"}, {128, L"folder"},
    };
    for (const auto& [id, name] : standIns) {
        ASSERT_TRUE(folder->PutAttribute(attrtest::MakeAttr<CVQISAttrWord>(L"SDAIcon", id)));
        const SISIcon icon = CISCtgIconHelper(folder).GetIcon(CISCtgIconHelper::kLargeIcon);
        EXPECT_EQ(icon.themeName, name) << id;
        EXPECT_FALSE(icon.image) << id;
    }
    // TearDown clears only the theme, so the resource folder is put back here.
    SetRCDllFolder(L"");
}

TEST_F(ISCategoriesTest, TheSystemThemeReadsIconFoldersAndMimeFiles)
{
    ScopedTempDir data;
    data.Write("icons/Deep/index.theme", "[Icon Theme]\nName=Deep\nInherits=Base,../../etc\n");
    data.Write("icons/Deep/16x16/places/folder-special.png", "png");
    data.Write("icons/Base/scalable/devices/media-optical.svg", "svg");
    data.Write("icons/Other/16x16/devices/drive-harddisk.png", "png");
    data.Write("icons/hicolor/48x48/apps/quillbrook.png", "png");
    // Each line holds a weight, a MIME type and a pattern. For *.jpg the weight 60 beats 50, so
    // image/x-better wins. The comment, the malformed line, the pattern with brackets and the line
    // with weight 99999 give no type.
    data.Write("mime/globs2", "# comment\n50:image/jpeg:*.jpg\n60:image/x-better:*.jpg\nbad line\n"
                              "50:text/plain:*.txt\n50:text/x-c:*.[ch]\n99999:x/y:*.big\n");
    data.Write("mime/icons", "text/plain:text-plain-special\n");
    data.Write("mime/generic-icons", "image/x-better:image-x-generic\n");
    // Both variables are set before the theme is built. The second one names a folder that was not
    // created, so themes installed on the machine cannot answer.
    ScopedEnv env("XDG_DATA_HOME", data.Path().string());
    ScopedEnv dirs("XDG_DATA_DIRS", data.Path().string() + "/none");

    CVQIconThemeSystemImpl theme(L"Deep");
    EXPECT_TRUE(theme.HasIcon(L"folder-special"));
    EXPECT_TRUE(theme.HasIcon(L"media-optical")) << "inherited";
    EXPECT_TRUE(theme.HasIcon(L"quillbrook")) << "hicolor always";
    EXPECT_FALSE(theme.HasIcon(L"drive-harddisk")) << "a theme it does not inherit";
    // The names run from special to general: an entry from mime/icons if there is one, the type
    // with a dash for its slash, an entry from generic-icons, then the generic name of the main
    // type. Here the last two are the same, so the name appears twice. The pattern is lower-case,
    // yet it matches "JPG".
    EXPECT_EQ(theme.GetFileTypeIcons(L"a.JPG"),
              (std::vector<std::wstring>{L"image-x-better", L"image-x-generic", L"image-x-generic"}));
    EXPECT_EQ(theme.GetFileTypeIcons(L"notes.txt"),
              (std::vector<std::wstring>{L"text-plain-special", L"text-plain", L"text-x-generic"}));
    EXPECT_TRUE(theme.GetFileTypeIcons(L"main.c").empty());
    EXPECT_TRUE(theme.GetFileTypeIcons(L"x.big").empty());
    EXPECT_TRUE(theme.GetFileTypeIcons(L"README").empty());
}

} // namespace
