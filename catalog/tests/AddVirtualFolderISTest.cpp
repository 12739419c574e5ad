#include "catalog/catalog/CatalogGuids.h"
#include "catalog/search/CVQCatModuleISSearchImpl.h"
#include "catalog/search/CatalogTermModifier.h"
#include "catalog/vfolders/AddVirtualFolderIS.h"
#include "core/resources/VQResources.h"
#include "model/attrinfo/AttrInfoRegistration.h"
#include "model/helpers/ISAttrHelpers.h"
#include "platform/win/StrConv.h"
#include "testsupport/catalog/ItemCatalogFixture.h"
#include "testsupport/fulltext/FullTextTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Ids = std::vector<std::uint64_t>;

class AddVirtualFolder : public ::testing::Test, public ItemCatalogFixture {
protected:
    AddVirtualFolder() : ItemCatalogFixture(std::vector<GUID>{}) {}
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        RegisterISAttributes();
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    Ids Find(const std::wstring& text)
    {
        CVQCatModulePtr module;
        EXPECT_TRUE(Catalog()->GetModule(GUID_CM_ISAttrSrch, &module));
        auto search = std::dynamic_pointer_cast<CVQCatModuleISSearchImpl>(module);
        Ids ids{999999};
        EXPECT_EQ(search->Search(fttest::TextQuery(text), MakeCategoryTermModifier(*Catalog()), ids), S_OK);
        return ids;
    }
    std::size_t ChildCount(const CVQISPtr& item)
    {
        std::vector<ULONGLONG> ids;
        EXPECT_EQ(Module()->CollectISSubtree(item->GetID(), false, false, ids), S_OK);
        return ids.size();
    }
};

TEST_F(AddVirtualFolder, TheNewFolderIsFoundAtOnce)
{
    Create();
    CVQISPtr folder;
    ASSERT_EQ(AddVirtualFolderIS(L"Summer photos", Root(), &folder), S_OK);
    ASSERT_TRUE(folder);
    EXPECT_EQ(GetISStringAttr(folder, L"SDAAls"), L"Summer photos");
    EXPECT_EQ(Find(L"summer"), Ids{folder->GetID()});
    CVQISPtr inner;
    ASSERT_EQ(AddVirtualFolderIS(L"Beach", folder, &inner), S_OK);
    EXPECT_EQ(Find(L"beach"), Ids{inner->GetID()});
}

TEST_F(AddVirtualFolder, InvalidNamesAreRefusedAndNothingIsAdded)
{
    Create();
    for (const std::wstring name : {L"back\\slash", L"drive:colon", L"", L"   "}) {
        SCOPED_TRACE(qbwin::WideToUtf8(name));
        CVQISPtr folder;
        EXPECT_TRUE(FAILED(AddVirtualFolderIS(name, Root(), &folder)));
        EXPECT_FALSE(folder);
    }
    EXPECT_EQ(ChildCount(Root()), 0u);
}

} // namespace
