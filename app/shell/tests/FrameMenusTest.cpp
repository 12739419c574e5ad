/*
 * Checks the parts of the main window's menus that are filled at run time: the actions for a
 * selected file, the language list and the recent files. Each builder is a callable that appends
 * SMenuItem entries to a vector, and the tests compare those entries as pairs of id and text. Each
 * builder also has an IsOwnItem check, probed on both sides of its id range. The fixture gives
 * each test a temporary folder and loads the resource texts before the test body runs.
 */
#include "app/shell/menus/CControlRecentFileListEx.h"
#include "app/shell/menus/CDynamicMenuItemsShell.h"
#include "app/shell/menus/CMLangMenuList.h"

#include "app/models/CVQAppModelISViewImpl.h"
#include "core/resources/CLangManager.h"
#include "core/resources/VQResources.h"
#include "model/access/CAccessorFactory.h"
#include "model/origins/CVQInfOriginFSImpl.h"
#include "model/origins/CVQInfOriginFactory.h"
#include "platform/ui/commands/CCommandActions.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/model/CAccessorTestDouble.h"
#include "testsupport/model/CISTreeTestBuilder.h"
#include "testsupport/model/CVolumeServiceTestDouble.h"
#include "uifw/recent/CRecentFileListEx.h"

#include <QAction>
#include <QImage>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

using namespace QBUI;

// Reduces a menu to id and text so that one EXPECT_EQ covers content, order and length at once.
// Other fields of SMenuItem are not compared.
std::vector<std::pair<UINT, std::wstring>> Entries(const std::vector<SMenuItem>& menu)
{
    std::vector<std::pair<UINT, std::wstring>> entries;
    for (const SMenuItem& item : menu)
        entries.emplace_back(item.id, item.text);
    return entries;
}

class FrameMenusTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterInfOriginFactories();
        RegisterTestAccessors();
    }
    void SetUp() override
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        LoadResourceModules();
    }
    void TearDown() override { SetRCDllFolder(L""); }

    // The ASSERT leaves only this helper: a test goes on after a failed write, with the failure
    // recorded.
    void WritePng(const std::string& name)
    {
        QImage flag(16, 11, QImage::Format_RGB32);
        flag.fill(Qt::red);
        ASSERT_TRUE(flag.save(QString::fromStdString((dir.Path() / name).string()), "PNG"));
    }

    ScopedTempDir dir;
};

TEST_F(FrameMenusTest, ShellActionsAreOfferedOnlyForASelectedFileThatCanBeFound)
{
    CVolumeServiceTestDouble drives;
    CISTreeTestBuilder tree;
    const CVQISImplExPtr root = tree.Add(0, L"Catalog", VQAcc::kAccVirt);
    const CVQISImplExPtr disc = tree.Add(root->GetID(), L"", VQAcc::kAccFS);
    const std::wstring mount = dir.WPath("disc") + L"/";
    tree.SetOrigin(disc, CVQInfOriginFSImpl(0x1234ABCD, 0x10004, mount, L"PHOTOS"));
    // Both files are in the tree, but only beach.jpg is written to disk below, so "gone" is known
    // to the catalogue and cannot be found.
    const CVQISImplExPtr present = tree.Add(disc->GetID(), L"beach.jpg");
    const CVQISImplExPtr gone = tree.Add(disc->GetID(), L"lost.jpg");
    dir.Write("disc/beach.jpg", "sand");
    // The drive repeats the path, label and both numbers given to the origin above, so the disc
    // counts as present and lost.jpg fails for its own sake.
    drives.SetDrive({mount, L"PHOTOS", 0x1234ABCD, 0x10004, CVQVolumeServiceI::kDriveCdrom});

    auto model = std::make_shared<CVQAppModelISViewImpl>();
    const std::vector<std::pair<UINT, std::wstring>> actions{
        {11102, L"Open"}, {11103, L"Open containing folder"}, {11104, L"Copy path"}};
    struct Case {
        const char* name;
        std::shared_ptr<CVQAppModelISViewImpl> model;
        CVQISPtr selection;
        bool offered;
    };
    const Case cases[] = {
        {"no item-view model", nullptr, nullptr, false},
        {"nothing selected", model, nullptr, false},
        {"a file that is not on the disc", model, gone, false},
        {"a virtual folder", model, root, false},
        {"a file on the disc", model, present, true},
    };
    for (const Case& c : cases) {
        model->SetSelectionIS(c.selection);
        std::vector<SMenuItem> menu;
        CDynamicMenuItemsShell([&c] { return c.model; })(menu);
        // The decltype expression makes an empty list of the same type, so a case that is not
        // offered must add no entry at all.
        EXPECT_EQ(Entries(menu), c.offered ? actions : decltype(actions){}) << c.name;
    }
    // The range is 11102 to 11200 with both ends included, although just three ids are in use
    // here.
    EXPECT_TRUE(CDynamicMenuItemsShell::IsOwnItem(11102));
    EXPECT_TRUE(CDynamicMenuItemsShell::IsOwnItem(11200));
    EXPECT_FALSE(CDynamicMenuItemsShell::IsOwnItem(11101));
    EXPECT_FALSE(CDynamicMenuItemsShell::IsOwnItem(11201));
}

TEST_F(FrameMenusTest, LanguagesAreListedInOrderWithTheirFlagsWhereTheyLoad)
{
    // The built-in language (flag gbus.png) and two of langref.xml: German with its flag,
    // French whose flag file is missing. A fourth whose table is missing is not installed.
    WritePng("gbus.png");
    WritePng("de.png");
    // The file exists but holds no image data, so the flag fails when it is decoded.
    dir.Write("fr.png", "not an image");
    dir.Write("strings-1031.xml", "<strings/>");
    dir.Write("strings-1036.xml", "<strings/>");
    dir.Write("langref.xml", R"(<langref>
  <LangInfo Language="Deutsch" RCFile="strings-1031.xml" LangCode="de" FlagImage="de.png" LANGID="1031"/>
  <LangInfo Language="Fran&#231;ais &amp; Co" RCFile="strings-1036.xml" LangCode="fr" FlagImage="fr.png" LANGID="1036"/>
  <LangInfo Language="Svenska" RCFile="strings-1053.xml" LangCode="sv" FlagImage="sv.png" LANGID="1053"/>
</langref>)");
    MLHlpr::CLangManager languages;
    // 301 becomes the id of the first language; the others follow in list order, so French gets
    // 303.
    ASSERT_TRUE(languages.LoadLanguages(dir.WPath(), 301));

    QBUI::CCommandActions actions;
    // An icon left from an earlier run goes when the flag no longer loads.
    QImage stale(8, 8, QImage::Format_RGB32);
    stale.fill(Qt::blue);
    actions.Action(303)->setIcon(QIcon(QPixmap::fromImage(stale)));

    std::vector<SMenuItem> menu;
    CMLangMenuList(languages, actions)(menu);
    // The name read from the XML has one ampersand. It is doubled for the menu, where a single one
    // would mark a shortcut letter. Svenska has no table and takes no id.
    EXPECT_EQ(Entries(menu), (std::vector<std::pair<UINT, std::wstring>>{
                                 {301, L"English (GB/US)"}, {302, L"Deutsch"}, {303, L"Fran\u00e7ais && Co"}}));
    EXPECT_FALSE(actions.Action(301)->icon().isNull());
    EXPECT_FALSE(actions.Action(302)->icon().isNull());
    EXPECT_TRUE(actions.Action(303)->icon().isNull());
    EXPECT_TRUE(CMLangMenuList::IsOwnItem(301));
    EXPECT_TRUE(CMLangMenuList::IsOwnItem(400));
    EXPECT_FALSE(CMLangMenuList::IsOwnItem(401));
    EXPECT_FALSE(CMLangMenuList::IsOwnItem(300));
}

TEST_F(FrameMenusTest, RecentEntriesAreTheEnginesListOnTheirPositionsIds)
{
    // Eight entries from 57616 on give the ids 57616 to 57623, the range checked at the end.
    VQMFCHlpr::CRecentFileListEx list(57616, L"MRU", L"catalog%d", 8, 50);
    list.Add(L"/home/ann/Catalogs/old.vqdb");
    list.Add(L"/home/ann/Music & Films/films.vqdb");
    list.Add(L"/home/ann/discs.vqdb");

    std::vector<SMenuItem> menu;
    CControlRecentFileListEx recent(list);
    recent(menu);
    // The path added last comes first. The ampersand before the position stays single to mark the
    // shortcut, while the one in the path is doubled.
    EXPECT_EQ(Entries(menu), (std::vector<std::pair<UINT, std::wstring>>{
                                 {57616, L"&1 /home/ann/discs.vqdb"},
                                 {57617, L"&2 /home/ann/Music && Films/films.vqdb"},
                                 {57618, L"&3 /home/ann/Catalogs/old.vqdb"}}));
    EXPECT_TRUE(recent.IsOwnItem(57616));
    EXPECT_TRUE(recent.IsOwnItem(57623));
    EXPECT_FALSE(recent.IsOwnItem(57624));
}

TEST_F(FrameMenusTest, LongPathsAreShortenedInTheMiddle)
{
    struct Case {
        const wchar_t* path;
        int length;
        const wchar_t* shown;
    };
    // The path of 40 characters keeps its first folder and as many last parts as fit. At 30, June
    // gives 26 characters and 2024 would make 31; at 25, June no longer fits. The relative path
    // fills its limit of 25 exactly. A file name is never cut, even at 31 characters against a
    // limit of 20.
    const Case cases[] = {
        {L"/home/ann/discs.vqdb", 50, L"/home/ann/discs.vqdb"},
        {L"/home/ann/Catalogs/2024/June/photos.vqdb", 30, L"/home/.../June/photos.vqdb"},
        {L"/home/ann/Catalogs/2024/June/photos.vqdb", 25, L"/home/.../photos.vqdb"},
        {L"/home/ann/a-very-long-catalogue-name.vqdb", 20, L"a-very-long-catalogue-name.vqdb"},
        {L"relative/name/that/is/long.vqdb", 25, L"relative/.../is/long.vqdb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CControlRecentFileListEx::AbbreviatePath(c.path, c.length), c.shown) << c.length;
}

} // namespace
