/*
 * Checks that virtual folders and web links added to a catalogue are searchable at once, and that
 * a refused one leaves no trace. The suite set-up loads the language strings and registers the
 * attributes and the link driver once; each test then creates its own catalogue. Results are
 * looked at from three sides: Find asks the attribute search, ChildCount asks the item module, and
 * ItemRows counts the rows of the closed file.
 */
#include "catalog/module/CatalogGuids.h"
#include "catalog/search/CVQCatModuleISSearchImpl.h"
#include "catalog/search/CatalogTermModifier.h"
#include "catalog/vfolders/UserItems.h"
#include "core/resources/VQResources.h"
#include "model/attrinfo/AttrInfoRegistration.h"
#include "model/attrinfo/CVQAttrInfoProvidersMap.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/vfolders/CISPDWebLinkImpl.h"
#include "platform/win/StrConv.h"
#include "testsupport/catalog/ItemCatalogFixture.h"
#include "testsupport/model/CChildRefusingItem.h"
#include "testsupport/fulltext/FullTextTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using Ids = std::vector<std::uint64_t>;

// Counts with plain SQLite, past the catalogue's own classes, so it sees what really reached the
// file. The result stays -1 when the query cannot be prepared or run, which no true count can
// equal.
long long ItemRows(const std::wstring& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(qbwin::WideToUtf8(path).c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    long long rows = -1;
    if (sqlite3_prepare_v2(db, "select count(*) from tblISData", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        rows = sqlite3_column_int64(stmt, 0);
    // Finalizing a null statement does nothing, so this also holds when the prepare failed. The
    // handle is closed even after a failed open, as SQLite asks.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

class VirtualFolderAdding : public ::testing::Test, public ItemCatalogFixture {
protected:
    VirtualFolderAdding() : ItemCatalogFixture(std::vector<GUID>{}) {}
    static void SetUpTestSuite()
    {
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        RegisterISAttributes();
        // The web link's own driver, before the fixture's stand-ins: the link keeps its URL.
        GetAttrInfoProvidersMap();
        GetISPDPool().Register(std::make_shared<CISPDWebLinkImpl>());
    }
    // The folder is a setting outside the fixture, so it is reset for the suites that run after
    // this one.
    static void TearDownTestSuite() { SetRCDllFolder(L""); }

    Ids Find(const std::wstring& text)
    {
        CVQCatModulePtr module;
        EXPECT_TRUE(Catalog()->GetModule(GUID_CM_ISAttrSrch, &module));
        auto search = std::dynamic_pointer_cast<CVQCatModuleISSearchImpl>(module);
        // The list starts with a made-up id, so a search that returns S_OK without touching it
        // cannot pass for one that found nothing.
        Ids ids{999999};
        EXPECT_EQ(search->Search(fttest::TextQuery(text), MakeCategoryTermModifier(*Catalog()), ids), S_OK);
        return ids;
    }
    std::size_t ChildCount(const CVQISPtr& item)
    {
        std::vector<ULONGLONG> ids;
        // The item itself is not in the list: a root with one link below it gives 1, and an empty
        // root gives 0.
        EXPECT_EQ(Module()->CollectISSubtree(item->GetID(), false, false, ids), S_OK);
        return ids.size();
    }
};

TEST_F(VirtualFolderAdding, TheNewFolderIsFoundAtOnce)
{
    Create();
    CVQISPtr folder;
    ASSERT_EQ(AddVirtualFolderIS(L"Summer photos", Root(), &folder), S_OK);
    ASSERT_TRUE(folder);
    EXPECT_EQ(GetISStringAttr(folder, L"SDAAls"), L"Summer photos");
    // The whole list is compared, so the search must find this folder and nothing else. The
    // lower-case word also shows that case does not matter.
    EXPECT_EQ(Find(L"summer"), Ids{folder->GetID()});
    CVQISPtr inner;
    // The second folder goes into the first, which shows that a folder just made can be a parent
    // straight away.
    ASSERT_EQ(AddVirtualFolderIS(L"Beach", folder, &inner), S_OK);
    EXPECT_EQ(Find(L"beach"), Ids{inner->GetID()});
}

TEST_F(VirtualFolderAdding, ANewWebLinkIsFoundAtOnce)
{
    Create();
    CVQISPtr link;
    ASSERT_EQ(CreateWebLinkIS(L"https://lighthouse.example/tour", std::wstring(L"Harbour walk"), Root(), &link), S_OK);
    ASSERT_TRUE(link);
    EXPECT_EQ(Find(L"harbour"), Ids{link->GetID()});
    EXPECT_EQ(ChildCount(Root()), 1u);
}

// An item the parent does not take is no success: it is deleted again, not announced, and
// no parentless item is left to the file.
TEST_F(VirtualFolderAdding, AnItemTheParentDoesNotTakeIsDeletedAgain)
{
    Create();
    const CVQISPtr refusing = std::make_shared<qbtest::CChildRefusingItem>(Root());
    CVQISPtr made;
    EXPECT_EQ(AddVirtualFolderIS(L"Lost folder", refusing, &made), E_FAIL);
    EXPECT_EQ(CreateWebLinkIS(L"https://lost.example/", std::wstring(L"Lost link"), refusing, &made), E_FAIL);
    // Both calls were given the same pointer, so neither may have handed out its item.
    EXPECT_FALSE(made);
    EXPECT_EQ(Find(L"lost"), Ids{});
    EXPECT_EQ(ChildCount(Root()), 0u);
    Save();
    Close();
    // The catalogue is saved and closed first so that the count covers what was written. The
    // single row is the root's; a folder or link left without a parent would make it more.
    EXPECT_EQ(ItemRows(Path()), 1);
}

TEST_F(VirtualFolderAdding, InvalidNamesAreRefusedAndNothingIsAdded)
{
    Create();
    // Two names hold a forbidden character, one is empty and one has only blanks, so a check for
    // emptiness alone would let the last one through.
    for (const std::wstring name : {L"back\\slash", L"drive:colon", L"", L"   "}) {
        SCOPED_TRACE(qbwin::WideToUtf8(name));
        CVQISPtr folder;
        EXPECT_TRUE(FAILED(AddVirtualFolderIS(name, Root(), &folder)));
        EXPECT_FALSE(folder);
    }
    EXPECT_EQ(ChildCount(Root()), 0u);
}

} // namespace
