/*
 * Tests the four-letter codes of the drivers, the provider that describes the SDA attributes, and
 * the look-up of category ids by name. The provider makes itself known to the attribute map when
 * it is constructed and publishes a table of rows whose position is their index. Groups for these
 * rows come from CreateSDAGroup, as the provider's own CreateAttrGroup refuses. The category tests
 * run on a catalogue created afresh for each test.
 */
#include "scan/provider/CVQSDAProv.h"
#include "testsupport/catalog/ItemCatalogFixture.h"

#include "model/attrinfo/AttrInfoRegistration.h"
#include "model/attrinfo/CVQAttrInfoProvidersMap.h"
#include "model/drivers/ISPDCodes.h"
#include "model/groups/CVQAttrGroupBlockImpl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

namespace {

TEST(ProviderCodes, TheSixteenDriverCodesSpellTheirLettersInMemory)
{
    // The first letter sits in the lowest byte: "VDIR" has V = 0x56 at the bottom and R = 0x52 on
    // top, hence 0x52494456. The numbers are written out so that a change in how codes are built
    // shows up here.
    const std::tuple<std::uint32_t, std::uint32_t, const char*> codes[] = {
        {kISPDCodeVirtualFolder, 0x52494456, "VDIR"}, {kISPDCodeFSFile, 0x4E454746, "FGEN"},
        {kISPDCodeFSDirectory, 0x4E454744, "DGEN"},   {kISPDCodeMp3, 0x33504D46, "FMP3"},
        {kISPDCodeWebLink, 0x4B4E4C57, "WLNK"},       {kISPDCodeCDARoot, 0x52414443, "CDAR"},
        {kISPDCodeCDATrack, 0x54414443, "CDAT"},      {kISPDCodeWNet, 0x54454E57, "WNET"},
        {kISPDCode7Z, 0x5A375241, "AR7Z"},            {kISPDCode7ZElement, 0x5A374C45, "EL7Z"},
        {kISPDCode7ZFolder, 0x5A374C46, "FL7Z"},      {kISPDCodeImage, 0x47474D49, "IMGG"},
        {kISPDCodeVideo, 0x44495644, "DVID"},         {kISPDCodeCHM, 0x4D484341, "ACHM"},
        {kISPDCodeCHMElement, 0x4D484345, "ECHM"},    {kISPDCodeCHMFolder, 0x4D484346, "FCHM"},
    };
    for (const auto& [code, golden, letters] : codes) {
        EXPECT_EQ(code, golden) << letters;
        char bytes[4];
        // Copies the raw bytes to see them in memory order, which spells the letters on a
        // little-endian machine.
        std::memcpy(bytes, &code, 4);
        // The length is given because the four bytes have no terminating zero.
        EXPECT_EQ(std::string(bytes, 4), letters);
    }
    EXPECT_EQ(CVQSDAProv::kCode, MakeISPDCode("ADSA"));
}

TEST(CVQSDAProv, EightRowsInTableOrderAndGroupsOnlyThroughCreateSDAGroup)
{
    RegisterISAttributes();
    GetAttrInfoProvidersMap(); // made first, so that it hears the provider
    CVQSDAProv provider;
    // Compares addresses: the map has to lead to this very object, not to another provider with
    // the same code.
    EXPECT_EQ(GetAttrInfoProvidersMap().FindByCode(CVQSDAProv::kCode), &provider);

    const std::tuple<const wchar_t*, std::uint32_t, std::uint32_t> rows[] = {
        {L"SDAAls", 4, ISATTR_STRING},  {L"SDADesc", 2, ISATTR_STRING},   {L"SDACtg", 9, ISATTR_BLOB},
        {L"SDAIcon", 1, ISATTR_WORD},   {L"SDARPart", 0, ISATTR_STRING},  {L"SDAInfOr", 1, ISATTR_BLOB},
        {L"SDAScanDate", 0, ISATTR_DATE}, {L"SDACRC", 1, ISATTR_DWORD},
    };
    const ProvAttrInfoList& list = provider.GetAttrInfoList();
    // Stops on a wrong count, because the loop below runs over the list and would read past the
    // end of the shorter table.
    ASSERT_EQ(list.size(), std::size(rows));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& [name, flags, type] = rows[i];
        EXPECT_EQ(list[i].name, name);
        EXPECT_EQ(list[i].flags, flags) << i;
        EXPECT_EQ(list[i].type, type) << i;
        // List and map must agree on the index, and the index is the row's place in the table, so
        // inserting a row in the middle renumbers those after it.
        EXPECT_EQ(list[i].index, i);
        EXPECT_EQ(provider.GetAttrInfoMap().at(name).index, i);
    }

    std::uint32_t code = 0;
    EXPECT_TRUE(provider.GetCode(&code));
    // "ADSA" as a number: A = 41 lowest, then D = 44, S = 53 and A = 41.
    EXPECT_EQ(code, 0x41534441u);
    EXPECT_EQ(std::wstring(provider.GetName()), L"SDAProvider");
    EXPECT_EQ(provider.GetVersion(), 0x0100);
    CVQAttrGroupPtr group;
    EXPECT_EQ(provider.CreateAttrGroup(group), E_FAIL);

    // No options: only "configurable" and "switchable", both false.
    CVQPropSetPtr props = provider.GetProps();
    // Set to true first, so that the false found afterwards must have been written by the call.
    bool flag = true;
    EXPECT_TRUE(props->GetValueBool(kCOPropConfigurable, flag));
    EXPECT_FALSE(flag);
    flag = true;
    EXPECT_TRUE(props->GetValueBool(kCOPropSwitchable, flag));
    EXPECT_FALSE(flag);
    PropValue text;
    EXPECT_FALSE(props->GetValue(kCOPropDisplayName, text));

    std::vector<CVQAttrGroupPtr> groups;
    CreateSDAGroup(provider, groups);
    ASSERT_EQ(groups.size(), 1u);
    // The group comes back through its general interface; the cast shows that it is the block
    // kind, which can list its rows.
    auto block = std::dynamic_pointer_cast<CVQAttrGroupBlockImpl>(groups[0]);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetProvider(), &provider);
    std::vector<SAttrInfo> infos;
    block->EnumAttrInfo(infos);
    // The block offers all rows of the provider's table, whether or not a value has been set.
    EXPECT_EQ(infos.size(), 8u);
}

class CategoryIdsByName : public ::testing::Test {
protected:
    void SetUp() override { f.Create(); }
    std::vector<std::uint64_t> Find(const std::wstring& name, bool firstOnly)
    {
        // Starts with a stale id. The tests that expect an empty result show that the function
        // clears the vector before it fills it.
        std::vector<std::uint64_t> ids{99};
        FindCategoryIdsByName(*f.Catalog()->GetCategoriesModule(), name, firstOnly, ids);
        return ids;
    }
    ItemCatalogFixture f;
};

TEST_F(CategoryIdsByName, FirstInWalkOrderOrAllIgnoringCase)
{
    auto module = f.Catalog()->GetCategoriesModule();
    // The tree is Music > Jazz and Films > JAZZ, Jazz age. Music was added first, so its Jazz
    // comes first in the walk; "Jazz age" is there to catch a match on the beginning of a name.
    auto music = module->AddCategory(L"Music", module->GetRoot());
    auto jazz = module->AddCategory(L"Jazz", music);
    auto films = module->AddCategory(L"Films", module->GetRoot());
    auto filmJazz = module->AddCategory(L"JAZZ", films);
    auto jazzAge = module->AddCategory(L"Jazz age", films);
    ASSERT_TRUE(jazz && filmJazz && jazzAge);
    // Brings the ids to the vector's element type, so that the brace lists below don't narrow.
    const auto id = [](const CVQISCategoryPtr& c) { return static_cast<std::uint64_t>(c->GetID()); };

    EXPECT_EQ(Find(L"jazz", true), (std::vector<std::uint64_t>{id(jazz)}));
    EXPECT_EQ(Find(L"jazz", false), (std::vector<std::uint64_t>{id(jazz), id(filmJazz)}));
    EXPECT_EQ(Find(L"Jaz", false), std::vector<std::uint64_t>{}); // whole names only
    EXPECT_EQ(Find(L"Nothing", true), std::vector<std::uint64_t>{});
}

} // namespace
