#include "catalog/bookmarks/CCatModuleImpl.h"
#include "catalog/module/CatalogGuids.h"
#include "model/helpers/ISAttrHelpers.h"
#include "platform/win/StrConv.h"
#include "testsupport/catalog/ItemCatalogFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Ids = std::vector<ULONGLONG>;

class BkmFolders : public ::testing::Test, public ItemCatalogFixture {
protected:
    std::shared_ptr<VQBkmFolders::CCatModuleImpl> Bookmarks()
    {
        return LoadedModule<VQBkmFolders::CCatModuleImpl>(GUID_CM_ISBkmFolders);
    }
    Ids Links(ULONGLONG folder)
    {
        Ids ids{999};
        EXPECT_EQ(Bookmarks()->GetFolderItems(folder, ids), S_OK);
        return ids;
    }
};

TEST_F(BkmFolders, TheRootIsMadeOnceAcrossSaveAndOpen)
{
    Create();
    CVQISPtr root;
    ASSERT_EQ(Bookmarks()->GetRootFolder(root), S_OK);
    ASSERT_TRUE(root);
    EXPECT_EQ(GetISStringAttr(root, L"SDAAls"), L"Bookmark Folders");
    const ULONGLONG rootId = root->GetID();
    Save();
    Close();
    Open();
    ASSERT_EQ(Bookmarks()->GetRootFolder(root), S_OK);
    EXPECT_EQ(root->GetID(), rootId);
    Save();
    Close();
    EXPECT_EQ(QueryFileScalar("select count(*) from tblISOverview where ID_ISModuleType=3"), 1);
    EXPECT_EQ(QueryFileScalar("select ID_RootIS from tblISOverview where ID_ISModuleType=3"), static_cast<std::int64_t>(rootId));
    EXPECT_EQ(QueryFileScalar("select count(*) from tblDSInfo where STR_GUID='{A7014382-5BED-4FD0-9D01-6EC45D1DA046}' and "
                     "STR_UFN='IS Bookmark Folders' and NUM_Version=256 and STR_Vendor='Morvanta'"),
              1);
}

TEST_F(BkmFolders, LinksAreAddedOnceRemovedAndReloaded)
{
    Create();
    CVQISPtr root;
    ASSERT_EQ(Bookmarks()->GetRootFolder(root), S_OK);
    auto folder = MakeFolder(root, L"Favourites");
    auto other = MakeFolder(root, L"Later");
    auto a = MakeChild(Root(), L"a.txt");
    auto b = MakeChild(Root(), L"b.txt");

    EXPECT_EQ(Bookmarks()->AddItems(0, {a->GetID()}), E_INVALIDARG);
    EXPECT_EQ(Bookmarks()->RemoveItems(0, {a->GetID()}), E_INVALIDARG);
    EXPECT_FALSE(Bookmarks()->IsModified());
    EXPECT_EQ(Bookmarks()->AddItems(folder->GetID(), {}), S_OK);
    EXPECT_FALSE(Bookmarks()->IsModified());
    EXPECT_EQ(Links(folder->GetID()), Ids{});

    ASSERT_EQ(Bookmarks()->AddItems(folder->GetID(), {a->GetID(), b->GetID()}), S_OK);
    ASSERT_EQ(Bookmarks()->AddItems(folder->GetID(), {a->GetID()}), S_OK); // the same link again
    ASSERT_EQ(Bookmarks()->AddItems(other->GetID(), {a->GetID()}), S_OK);
    EXPECT_TRUE(Bookmarks()->IsModified());
    Save();
    Close();
    EXPECT_EQ(QueryFileScalar("select count(*) from tblCM_ISBkmFolders_Data where ID_ISBkmFolder=" +
                     std::to_string(folder->GetID())),
              2);
    Open();
    Ids inFolder = Links(folder->GetID());
    std::sort(inFolder.begin(), inFolder.end());
    EXPECT_EQ(inFolder, (Ids{a->GetID(), b->GetID()}));

    ASSERT_EQ(Bookmarks()->RemoveItems(folder->GetID(), {b->GetID()}), S_OK);
    EXPECT_EQ(Links(folder->GetID()), Ids{a->GetID()});
    EXPECT_EQ(Links(other->GetID()), Ids{a->GetID()});
}

TEST_F(BkmFolders, DeletingAnItemRemovesItsLinksFromEveryFolder)
{
    Create();
    CVQISPtr root;
    ASSERT_EQ(Bookmarks()->GetRootFolder(root), S_OK);
    auto first = MakeFolder(root, L"first");
    auto second = MakeFolder(root, L"second");
    auto gone = MakeChild(Root(), L"gone.txt");
    auto kept = MakeChild(Root(), L"kept.txt");
    ASSERT_EQ(Bookmarks()->AddItems(first->GetID(), {gone->GetID(), kept->GetID()}), S_OK);
    ASSERT_EQ(Bookmarks()->AddItems(second->GetID(), {gone->GetID()}), S_OK);
    ASSERT_EQ(Module()->DeleteIS({gone->GetID()}), S_OK);
    EXPECT_EQ(Links(first->GetID()), Ids{kept->GetID()});
    EXPECT_EQ(Links(second->GetID()), Ids{});
}

TEST_F(BkmFolders, ADetachedModuleRefuses)
{
    Create();
    auto module = Bookmarks();
    Close();
    CVQISPtr root;
    Ids ids;
    EXPECT_EQ(module->GetRootFolder(root), E_UNEXPECTED);
    EXPECT_EQ(module->GetFolderItems(1, ids), E_UNEXPECTED);
    EXPECT_EQ(module->AddItems(1, {2}), E_UNEXPECTED);
    EXPECT_EQ(module->RemoveItems(1, {2}), E_UNEXPECTED);
}

} // namespace
