/*
 * Tests that announcing an item as scanned reaches the attribute search of a real catalogue. The
 * collection gathers the catalogue's modules that take scan events and passes the call on; Find
 * then asks the search module for the ids that match a text.
 */
#include "scan/provider/CVQCatEventsISScanCol.h"
#include "testsupport/catalog/ItemCatalogFixture.h"
#include "testsupport/fulltext/FullTextTestSupport.h"

#include "catalog/module/CatalogGuids.h"
#include "catalog/search/CVQCatModuleISSearchImpl.h"
#include "catalog/search/CatalogTermModifier.h"

#include "model/attrinfo/AttrInfoRegistration.h"

#include "core/resources/VQResources.h"

#include <gtest/gtest.h>

namespace {

using Ids = std::vector<std::uint64_t>;

// Every module real: the attribute search is the catalogue's scan-event module.
class ScanEventModules : public ::testing::Test, public ItemCatalogFixture {
protected:
    ScanEventModules() : ItemCatalogFixture(std::vector<GUID>{}) {}
    static void SetUpTestSuite()
    {
        // The resource folder is set for the whole process, which is why the suite's teardown
        // clears it again.
        SetRCDllFolder(QB_DATA_DIR L"/rcdll");
        RegisterISAttributes();
    }
    static void TearDownTestSuite() { SetRCDllFolder(L""); }
    void SetUp() override { Create(); }
    void TearDown() override { Close(); }

    Ids Find(const std::wstring& text) const
    {
        CVQCatModulePtr module;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and can't be
        // used in a function that returns ids.
        EXPECT_TRUE(Catalog()->GetModule(GUID_CM_ISAttrSrch, &module));
        Ids ids;
        EXPECT_EQ(std::dynamic_pointer_cast<CVQCatModuleISSearchImpl>(module)->Search(
                      fttest::TextQuery(text), MakeCategoryTermModifier(*Catalog()), ids),
                  S_OK);
        return ids;
    }
};

TEST_F(ScanEventModules, AnItemFiredAsScannedIsIndexed)
{
    CVQCatEventsISScanCol modules(*Catalog());
    EXPECT_EQ(modules.GetCount(), 1u);
    CVQISPtr song = MakeChild(Root(), L"song");
    // Creating the child doesn't index it. Without this check the search after the event would
    // prove nothing.
    EXPECT_EQ(Find(L"song"), Ids{});
    EXPECT_EQ(modules.FireOnISScanned(song), S_OK);
    EXPECT_EQ(Find(L"song"), Ids{song->GetID()});
}

} // namespace
