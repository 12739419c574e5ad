// The item command sets on a real catalogue: a scanned disc (a temporary folder on a drive
// that is present), a virtual folder and a web link beside it.

#include "app/commands/CVQCmdSetBuilderISBkmImpl.h"
#include "app/commands/CVQCmdSetBuilderISImpl.h"
#include "app/commands/ISCommandConditions.h"
#include "app/commands/VQItemCommandTables.h"

#include "testsupport/database/ArchiveTestFiles.h"
#include "testsupport/scan/ScannerFixture.h"

#include "catalog/module/CatalogGuids.h"
#include "catalog/previews/CCatModuleI.h"
#include "core/files/CVQFileMemImpl.h"
#include "model/helpers/ISTreeHelpers.h"
#include "catalog/vfolders/UserItems.h"
#include "platform/win/StrConv.h"
#include "uifw/commands/CAppCommandsInfoCompImpl.h"

#include <map>

namespace {

using namespace VQItemCmd;
using Ids = std::vector<DWORD>;

// The commands every catalogue item gets: editing and the item's views.
const Ids kEdit = {kRename, kAssignCategories, kDelete, kCopyAliases, kCopyOriginalLocations, kCopyCatalogLocations};
// Together with kEdit and kBkm this forms the tail of the expected lists. The constants are joined
// in menu order, so moving an entry here changes the order the tests demand.
const Ids kViews = {kShowPreviewView, kShowPropertiesView};
// Every item can go into a bookmark folder.
const Ids kBkm = {kAddToBkmFolder, kAddToRememberedBkmFolder};

// Appends the parts as they come, without sorting or removing duplicates. The results are compared
// element by element, so the order of the arguments is part of the expectation.
Ids Join(std::initializer_list<Ids> parts)
{
    Ids all;
    for (const Ids& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Builds one catalogue with an item of each sort the conditions tell apart, and names them so that
// a test can write a selection as a list of names.
class ItemCommandSetsTest : public CScannerFixture {
protected:
    void SetUp() override
    {
        CScannerFixture::SetUp();
        // The files must exist before the first scan, because the items are looked up from what
        // that scan stored.
        drive.Write("sub/x.txt", "x");
        drive.Write("a.txt", "a");
        drive.Write("b.txt", "b");
        drive.Write("in.zip", qbtest::BuildArchive(qbtest::EArchiveFormat::Zip, {{"m.txt", "m"}}));
        std::uint64_t entryId = 0;
        ASSERT_EQ(Scan({At("")}, entryId), S_OK);
        // Item and Child read back what was stored under the entry id. The id variable is used
        // again for the second scan, so the first entry has to be kept here.
        items[L"entry"] = Item(entryId);
        for (const wchar_t* name : {L"sub", L"a.txt", L"b.txt", L"in.zip"})
            items[name] = Child(items[L"entry"], name);
        // This item lies two steps below the entry, through the archive. It stands for a file that
        // has a disc but no file of its own on it.
        items[L"member"] = Walk(items[L"entry"], {L"in.zip", L"m.txt"});
        items[L"root"] = Item(rootId);
        // The virtual folder is created before the link, which takes it as its parent.
        ASSERT_EQ(AddVirtualFolder(L"Virtual", items[L"root"], &items[L"virtual"]), S_OK);
        ASSERT_EQ(CreateWebLinkIS(L"http://example.org/", std::nullopt, items[L"virtual"], &items[L"link"]), S_OK);
        // The same folder again as a second disc.
        ASSERT_EQ(Scan({At("sub")}, entryId), S_OK);
        // The file is reached from the entry of the second scan. Paired with a.txt it gives a
        // selection of two files that belong to different discs.
        items[L"other disc file"] = Walk(Item(entryId), {L"sub", L"x.txt"});
        // A lookup that found nothing is reported here by name, instead of failing later inside a
        // command builder.
        for (const auto& [name, item] : items)
            ASSERT_NE(item, nullptr) << name;
    }

    std::shared_ptr<CVQISCol> Selection(const std::vector<std::wstring>& names)
    {
        auto selection = std::make_shared<CVQISCol>();
        // The lookup uses at, so a misspelt name throws. The index operator would quietly add a
        // null item to the map.
        for (const std::wstring& name : names)
            selection->Add(items.at(name));
        return selection;
    }

    // The commands offered, in menu order; none when no set could be built.
    static Ids Offered(RKUIMFC::CAppCommandSetBuilderBaseImpl& builder, RKUIMFC::CAppCommandsInfoI& info)
    {
        RKUIMFC::CAppCommandSet set;
        Ids ids;
        // A refused set and a set built without commands both give an empty list. A test that has
        // to tell them apart calls BuildCommandSet itself.
        if (builder.BuildCommandSet(info, set)) {
            for (const RKUIMFC::SAppCommandInfo& command : set)
                ids.push_back(command.commandId);
        }
        return ids;
    }
    Ids ItemCommands(const std::vector<std::wstring>& names)
    {
        // A new builder is made for each selection, so nothing carries over from one case to the
        // next.
        CVQCmdSetBuilderISImpl builder(Selection(names));
        return Offered(builder, *itemInfo);
    }

    // Loads the preview module on the first call and finds it loaded on later ones. Calling it
    // changes the catalogue, so a test that needs the module absent must not use it.
    std::shared_ptr<VQISPreview::CCatModuleI> Previews()
    {
        CVQCatModulePtr module;
        if (!catalog->GetModule(GUID_CM_ISPreview, &module)) {
            EXPECT_EQ(catalog->LoadModule(GUID_CM_ISPreview), S_OK);
        }
        // The module is asked for again because LoadModule returns a status and does not fill the
        // pointer.
        EXPECT_TRUE(catalog->GetModule(GUID_CM_ISPreview, &module));
        return std::dynamic_pointer_cast<VQISPreview::CCatModuleI>(module);
    }
    // Gives the named item a single stored preview. It goes through Previews, so the module gets
    // loaded if it was not.
    void StorePreview(const std::wstring& name)
    {
        auto file = std::make_shared<CVQFileMemImpl>();
        file->Write("\xFF\xD8\xFF\xD9", 4);
        const VQISPreview::CISPreviewDataVector previews = {
            std::make_shared<VQISPreview::CISPreviewDataFileImpl>(VQISPreview::kPreviewJpeg, file)};
        ASSERT_EQ(Previews()->SetPreviews(items.at(name)->GetID(), previews, true), S_OK);
    }

    std::map<std::wstring, CVQISPtr> items;
    // The fixture owns the command tables. Tests hand them to composites as plain pointers, which
    // works because the fixture outlives the locals of a test.
    std::unique_ptr<RKUIMFC::CAppCommandsInfoImpl> itemInfo = CreateItemCommandsInfo();
    std::unique_ptr<RKUIMFC::CAppCommandsInfoImpl> bookmarkInfo = CreateBookmarkCommandsInfo();
};

TEST_F(ItemCommandSetsTest, EachSelectionGetsTheCommandsOfEveryItemInMenuOrder)
{
    Previews(); // loaded, holding no preview
    // The first group of each list depends on the selection, and the bookmark, editing and view
    // commands follow it. No list has kSaveStoredPreview, since no item has a stored preview here.
    const struct {
        std::vector<std::wstring> selection;
        Ids offered;
    } cases[] = {
        {{L"a.txt"}, Join({{kOpenFile, kOpenFolder, kUpdate, kCopyFiles, kShellMenu}, kBkm, kEdit, kViews})},
        {{L"sub"},
         Join({{kShowInList, kShowInNewList, kOpenFolder, kUpdate, kCopyFiles, kShellMenu}, kBkm, kEdit, kViews})},
        {{L"virtual"},
         Join({{kShowInList, kShowInNewList, kScan, kNewVirtualFolder, kNewWebLink, kCopyFiles}, kBkm, kEdit, kViews})},
        {{L"link"}, Join({{kOpenWebLinks}, kBkm, kEdit, kViews})},
        // Inside an archive: no direct file, but the folder of the archive's disc.
        {{L"member"}, Join({{kOpenFolder}, kBkm, kEdit, kViews})},
        // A folder on a present disc and a virtual folder: neither the virtual folder's nor
        // the file's commands.
        {{L"sub", L"virtual"}, Join({{kShowInList, kShowInNewList, kCopyFiles}, kBkm, kEdit, kViews})},
        // Two files of one disc: updated together, but no shell menu for two items.
        {{L"a.txt", L"b.txt"}, Join({{kOpenFile, kOpenFolder, kUpdate, kCopyFiles}, kBkm, kEdit, kViews})},
        {{L"a.txt", L"a.txt"}, Join({{kOpenFile, kOpenFolder, kUpdate, kCopyFiles}, kBkm, kEdit, kViews})},
        // A file and a folder, or files of two discs, are not updated together.
        {{L"a.txt", L"sub"}, Join({{kOpenFolder, kCopyFiles}, kBkm, kEdit, kViews})},
        {{L"a.txt", L"other disc file"}, Join({{kOpenFile, kOpenFolder, kCopyFiles}, kBkm, kEdit, kViews})},
        // A stored root item (a virtual folder) is never deleted.
        {{L"entry", L"root"}, Join({{kShowInList, kShowInNewList, kCopyFiles}, kBkm,
              {kRename, kAssignCategories, kCopyAliases, kCopyOriginalLocations, kCopyCatalogLocations}, kViews})},
    };
    for (const auto& c : cases) {
        // The names are joined into a label such as "a.txt; b.txt; ", which identifies the failing
        // case in the output.
        std::wstring label;
        for (const std::wstring& name : c.selection)
            label += name + L"; ";
        EXPECT_EQ(ItemCommands(c.selection), c.offered) << qbwin::WideToUtf8(label);
    }
}

TEST_F(ItemCommandSetsTest, NoSelectionNoSet)
{
    CVQCmdSetBuilderISImpl builder(Selection({}));
    // The set starts with one made-up command. It still holds one after the refusal, so a false
    // result does not clear what the caller passed in.
    RKUIMFC::CAppCommandSet set = {{1, 2, 3, 4}};
    EXPECT_FALSE(builder.BuildCommandSet(*itemInfo, set));
    EXPECT_EQ(set.size(), 1u);
    // This command is offered for each selection in the cases above, so its absence comes from the
    // empty selection.
    EXPECT_FALSE(builder.HasCommand(*itemInfo, kAddToBkmFolder));
}

TEST_F(ItemCommandSetsTest, TheStoredPreviewIsSavedOnlyWhenEveryItemHasOne)
{
    // The module has to be loaded before HasStoredPreview is asked, because without it the call
    // throws instead of answering false.
    Previews();
    EXPECT_FALSE(HasStoredPreview(items[L"a.txt"]));
    StorePreview(L"a.txt");
    EXPECT_TRUE(HasStoredPreview(items[L"a.txt"]));

    CVQCmdSetBuilderISImpl one(Selection({L"a.txt"}));
    EXPECT_TRUE(one.HasCommand(*itemInfo, kSaveStoredPreview));
    // One item without a preview is enough to withdraw the save: a.txt has one, b.txt has none.
    CVQCmdSetBuilderISImpl two(Selection({L"a.txt", L"b.txt"}));
    EXPECT_FALSE(two.HasCommand(*itemInfo, kSaveStoredPreview));
    // The set for the two items was still built, so the missing save is not the result of a
    // refused set.
    EXPECT_TRUE(two.HasCommand(*itemInfo, kShowPreviewView));
}

TEST_F(ItemCommandSetsTest, WithoutThePreviewModuleTheMenuStaysWithoutTheSave)
{
    CVQCatModulePtr module;
    // Confirms the precondition that the module is absent, which Previews would undo.
    ASSERT_FALSE(catalog->GetModule(GUID_CM_ISPreview, &module));
    EXPECT_THROW(HasStoredPreview(items[L"a.txt"]), CVQError);
    // The condition throws when asked directly, yet the builder still delivers a menu. The list
    // equals the one for a.txt with the module loaded and no preview stored.
    const Ids offered = ItemCommands({L"a.txt"});
    EXPECT_EQ(offered, Join({{kOpenFile, kOpenFolder, kUpdate, kCopyFiles, kShellMenu}, kBkm, kEdit, kViews}));
}

TEST_F(ItemCommandSetsTest, AViewsOwnCommandsComeFirst)
{
    auto viewInfo = CreateBkmFolderViewCommandsInfo();
    // The composite starts from the item commands and gets the view's as an added provider.
    // Although added later, the view's commands lead the menu.
    RKUIMFC::CAppCommandsInfoCompImpl composite(itemInfo.get());
    composite.AddProvider(viewInfo.get());
    CVQCmdSetBuilderISImpl builder(Selection({L"link"}));
    const Ids offered = Offered(builder, composite);
    // Needed before the range below, since begin() + 4 would run past the end of a shorter list.
    ASSERT_GE(offered.size(), 4u);
    EXPECT_EQ(Ids(offered.begin(), offered.begin() + 4),
              (Ids{kLocateInCatalog, kRemoveFromBkmFolder, kMoveToBkmFolder, kOpenWebLinks}));

    // The same rule for a second view. Checking the first command is enough to see that its
    // provider comes before the item commands.
    auto searchInfo = CreateSearchViewCommandsInfo();
    RKUIMFC::CAppCommandsInfoCompImpl search(itemInfo.get());
    search.AddProvider(searchInfo.get());
    EXPECT_EQ(Offered(builder, search).front(), kLocateInCatalog);
}

// The bookmark builder offers a narrower menu than the item builder. It is run over two command
// tables to show that the restriction lies in the builder and not in the table.
TEST_F(ItemCommandSetsTest, InABookmarkFolderOnlyTheListFolderAndEditing)
{
    // With the bookmark-folder view's own commands: none of them (group 4) is offered.
    auto viewInfo = CreateBkmFolderViewCommandsInfo();
    RKUIMFC::CAppCommandsInfoCompImpl withView(bookmarkInfo.get());
    withView.AddProvider(viewInfo.get());
    // The kinds of item make no difference to these lists except for root, whose presence takes
    // kDelete away from the whole selection.
    const struct {
        std::vector<std::wstring> selection;
        Ids offered;
    } cases[] = {
        {{L"a.txt"}, {kShowListFolder, kRename, kDelete, kNewVirtualFolderInListFolder}},
        {{L"virtual", L"link"}, {kShowListFolder, kRename, kDelete, kNewVirtualFolderInListFolder}},
        {{L"a.txt", L"root"}, {kShowListFolder, kRename, kNewVirtualFolderInListFolder}},
    };
    for (const auto& c : cases) {
        CVQCmdSetBuilderISBkmImpl builder(Selection(c.selection));
        EXPECT_EQ(Offered(builder, withView), c.offered) << c.selection.size();
    }

    // Over the item commands: nothing of groups 1 and 3, whatever the item would allow.
    StorePreview(L"a.txt");
    // From here on the local name items hides the fixture's map, so later lines in this test
    // cannot index the map by that name.
    CVQCmdSetBuilderISBkmImpl items(Selection({L"a.txt"}));
    // The stored preview would allow the save and a.txt would allow opening, but the editing
    // commands alone remain.
    EXPECT_EQ(Offered(items, *itemInfo), kEdit);
}

// Checks two answers: whether the selection can be updated as a whole, and, if so, whether it
// consists of files. The disc entry counts as a folder here.
TEST_F(ItemCommandSetsTest, AnUpdateTellsFilesFromFolders)
{
    const struct {
        std::vector<std::wstring> selection;
        bool can;
        bool file;
    } cases[] = {
        {{}, false, false},
        {{L"a.txt"}, true, true},
        {{L"sub"}, true, false},
        {{L"entry"}, true, false},
        {{L"a.txt", L"b.txt"}, true, true},
        {{L"sub", L"in.zip"}, false, false},
        {{L"a.txt", L"virtual"}, false, false},
        {{L"virtual"}, false, false},
        {{L"member"}, false, false},
        {{L"a.txt", L"other disc file"}, false, false},
    };
    for (const auto& c : cases) {
        // Starts from the opposite of the expected value so that a missing write is noticed. For
        // a.txt it starts false and must become true. For the virtual folder it starts true and
        // must stay true, because the call returns false.
        bool file = !c.file; // untouched on false
        EXPECT_EQ(CanUpdateSelection(*Selection(c.selection), file), c.can) << c.selection.size();
        EXPECT_EQ(file, c.can ? c.file : !c.file);
    }
}

} // namespace
