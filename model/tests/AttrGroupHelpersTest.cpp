/*
 * Checks the byte form of attribute group lists by saving groups, comparing the bytes, loading
 * them back and then cutting or damaging them. The fixture registers the group kinds with the
 * process-wide factory through events and configures the shared serializer pool, so its tests work
 * on common state. Further tests cover the factory's registration rules, the null group's answers
 * and the descriptions that BuildProvAttrInfo makes from a provider's table and the attribute
 * registry.
 */
#include "testsupport/model/AttrGroupTestProviders.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "model/groups/AttrGroupHelpers.h"
#include "model/attrinfo/AttrInfoRegistration.h"
#include "model/groups/CAttrGroupFactory.h"
#include "model/groups/CRKGenPool.h"
#include "model/groups/CVQAttrGroupNullImpl.h"

#include <gtest/gtest.h>


using namespace attrtest;

namespace {

using Bytes = std::vector<std::uint8_t>;

class AttrGroupsValue : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Comes before any saving or loading of block groups, since a pool without a configuration
        // lends no object.
        GetAttrGroupSerializerPool().Configure(10, CRKGenPool::kHoldForever, 20);
        // Makes the factory exist before the events below are fired, so that it can receive the
        // registrations.
        GetAttrGroupFactory();
        // The start-up order of the kinds.
        CVQEvent<CRegisterAttrGroupModelEvt>::Fire({1, &CreateAttrGroupNull});
        CVQEvent<CRegisterAttrGroupModelEvt>::Fire({3, &CreateAttrGroupNone});
        CVQEvent<CRegisterAttrGroupModelEvt>::Fire({2, &CreateAttrGroupBlockForLoad});
    }

    static Bytes Value(const std::vector<CVQAttrGroupPtr>& groups)
    {
        Bytes v;
        SaveAttrGroupsToBuf(groups, v);
        return v;
    }

    // Turns the loader's exception into its code, so that tests can compare results. The output
    // list is filled on success alone.
    static HRESULT LoadCode(const Bytes& v, std::vector<CVQAttrGroupPtr>* out = nullptr)
    {
        // Starts with one group in the list, so that the check in the handler proves that a failed
        // load empties it.
        std::vector<CVQAttrGroupPtr> groups{CreateAttrGroupNull()};
        try {
            // An empty value goes in as a null pointer with size 0, which the truncation test
            // reaches at length 0.
            LoadAttrGroupsFromBuf(v.empty() ? nullptr : v.data(), v.size(), groups);
        } catch (const CVQError& e) {
            EXPECT_TRUE(groups.empty());
            return e.GetCode();
        }
        if (out)
            *out = groups;
        return S_OK;
    }
};

TEST_F(AttrGroupsValue, ValueHoldsCountThenLengthPrefixedBufferRecords)
{
    // The provider code is stored with its low byte first, so 0x4B4E4C57 appears in the expected
    // bytes as W, L, N, K.
    CTestProvider web(L"WebLink", 0x4B4E4C57, {{L"WLnkURL", ISATTR_STRING}});
    CVQAttrGroupPtr link;
    ASSERT_EQ(web.CreateAttrGroup(link), S_OK);
    ASSERT_TRUE(link->StoreAttribute(MakeAttr<CVQISAttrString>(L"WLnkURL", L"a")));

    // A length prefix counts the bytes after it: 8 for the null group's kind and data length, 35
    // for the block group, which is the same 8 plus 27 bytes of data. The whole value has 4 + 12 +
    // 39 = 55 bytes. The URL takes two bytes for its one character, hence the 2 at the end.
    const Bytes expected = {
        2, 0, 0, 0,                                  // two groups
        8, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,          // the null group: {1, 0}, no data
        35, 0, 0, 0, 2, 0, 0, 0, 27, 0, 0, 0,        // the block group: L = 8 + S
        0x00, 0x02, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'W', 'L', 'N', 'K', 0x00, 0x01,
        'a', 0,                                      // the URL
        0x01,                                        // present
        2, 0, 0, 0,                                  // its length
    };
    EXPECT_EQ(Value({CreateAttrGroupNull(), link}), expected);

    std::vector<CVQAttrGroupPtr> loaded;
    ASSERT_EQ(LoadCode(expected, &loaded), S_OK);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<CVQAttrGroupNullImpl>(loaded[0])->GetKind(), 1u);
    CVQISAttributePtr url;
    ASSERT_TRUE(loaded[1]->GetAttribute(L"WLnkURL", url));
    EXPECT_EQ(std::static_pointer_cast<CVQISAttrString>(url)->GetValue(), L"a");
    EXPECT_EQ(loaded[1]->GetProviderName(), L"WebLink");
    // Saving the loaded groups again must give identical bytes, which also covers whatever the
    // attribute checks above do not look at.
    EXPECT_EQ(Value(loaded), expected);
    EXPECT_EQ(Value({}), (Bytes{0, 0, 0, 0}));
}

TEST_F(AttrGroupsValue, EveryTruncationOfTheValueIsRefused)
{
    CTestProvider sda(L"ScanData", kScanDataCode, ScanDataAttrs());
    CTestProvider file(L"FileProv", kFileCode, FileAttrs());
    CVQAttrGroupPtr s, f;
    ASSERT_EQ(sda.CreateAttrGroup(s), S_OK);
    ASSERT_EQ(file.CreateAttrGroup(f), S_OK);
    ASSERT_TRUE(s->StoreAttribute(MakeAttr<CVQISAttrString>(L"SDAAls", L"name.txt")));
    ASSERT_TRUE(f->StoreAttribute(MakeAttr<CVQISAttrUInt64>(L"FileSize", 12345ull)));
    const Bytes full = Value({s, f});
    // Shows that the uncut value loads, so the refusals below come from the missing bytes.
    ASSERT_EQ(LoadCode(full), S_OK);
    // Covers each proper prefix. Even the first four bytes alone are no valid value, because they
    // already promise two groups.
    for (std::size_t len = 0; len < full.size(); ++len)
        EXPECT_EQ(LoadCode(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(len))), E_FAIL)
            << "length " << len;
}

TEST_F(AttrGroupsValue, DamagedRecordsAreRefused)
{
    CTestProvider file(L"FileProv", kFileCode, FileAttrs());
    CVQAttrGroupPtr f;
    ASSERT_EQ(file.CreateAttrGroup(f), S_OK);
    const Bytes good = Value({f, CreateAttrGroupNull()});
    ASSERT_EQ(LoadCode(good), S_OK);

    struct SCase {
        const char* what;
        std::size_t at;
        std::uint8_t byte;
    };
    // Offsets in the value: group count at 0, length of the first record at 4, its kind at 8 and
    // its data length at 12, four bytes each with the low byte first. Writing 0x40 at offset 3
    // therefore makes the count 0x40000002. Kind 3 is registered but yields no group, while kind 4
    // is unknown to the factory; both must end in E_FAIL.
    const SCase cases[] = {
        {"group count far beyond the value", 3, 0x40},
        {"record length beyond the value", 4, 0xFF},
        {"block length larger than its record", 12, 30},
        {"kind 3 has no group", 8, 3},
        {"a kind nobody registered", 8, 4},
    };
    for (const SCase& c : cases) {
        // A fresh copy for each case, so that one byte alone is wrong.
        Bytes bad = good;
        bad[c.at] = c.byte;
        EXPECT_EQ(LoadCode(bad), E_FAIL) << c.what;
    }
}

TEST_F(AttrGroupsValue, FactoryKeepsTheFirstRegistrationOfAKind)
{
    // Were this second registration to win, kind 1 would make a block group. Code 1 with length 0
    // shows that it is still the null group.
    CVQEvent<CRegisterAttrGroupModelEvt>::Fire({1, &CreateAttrGroupBlockForLoad});
    auto g = GetAttrGroupFactory().CreateObject(1);
    ASSERT_TRUE(g);
    SBufInfo info;
    g->GetBufInfo(info);
    EXPECT_EQ(info.code, 1);
    EXPECT_EQ(info.length, 0u);

    CVQEvent<CRegisterAttrGroupModelEvt>::Fire({77, &CreateAttrGroupNull});
    EXPECT_TRUE(GetAttrGroupFactory().CreateObject(77));
    // Takes the extra kind out again, which also leaves the shared factory as the other tests
    // expect it.
    CVQEvent<CUnregisterAttrGroupModelEvt>::Fire({77});
    try {
        GetAttrGroupFactory().CreateObject(77);
        FAIL() << "an unregistered kind made a group";
    } catch (const CVQError& e) {
        EXPECT_EQ(e.GetCode(), E_FAIL);
    }
}

TEST_F(AttrGroupsValue, NullGroupAnswersNothing)
{
    CVQAttrGroupNullImpl g;
    CVQISAttributePtr a;
    SAttrInfo info;
    // Two entries to begin with, so that the test sees EnumAttrInfo clear the list and not merely
    // add nothing.
    std::vector<SAttrInfo> infos(2);
    EXPECT_FALSE(g.GetAttribute(L"FileSize", a));
    EXPECT_FALSE(g.StoreAttribute(MakeAttr<CVQISAttrUInt64>(L"FileSize", 1ull)));
    EXPECT_FALSE(g.GetAttrInfo(L"FileSize", info));
    g.EnumAttrInfo(infos);
    EXPECT_TRUE(infos.empty());
    EXPECT_TRUE(g.GetProviderName().empty());
}

} // namespace

namespace {

TEST(ProvAttrInfoTable, DescriptionsFollowTheTableAndTheRegistry)
{
    // Must come before the registration, which loads the attributes' texts from the resources.
    SetRCDllFolder(QB_DATA_DIR L"/rcdll");
    RegisterISAttributes();
    SetRCDllFolder(L"");
    const SProvAttrTableEntry video[] = {{L"ImgX", 0}, {L"VidFR", 3}, {L"VidACName", 1}, {L"SDAAls", 4}};
    ProvAttrInfoList list;
    ProvAttrInfoMap map;
    BuildProvAttrInfo(video, std::size(video), list, map);
    ASSERT_EQ(list.size(), 4u);
    ASSERT_EQ(map.size(), 4u);
    struct SExpect {
        std::uint32_t type, fixedSize, flags;
    };
    // Type and size come from the registry, flags and position from the table: VidFR, second with
    // flags 3, becomes index 1, ISATTR_DOUBLE, 8 bytes, flags 3. A string has no fixed size and
    // gives 0.
    const SExpect expect[] = {{ISATTR_WORD, 2, 0}, {ISATTR_DOUBLE, 8, 3}, {ISATTR_DOUBLE, 8, 1}, {ISATTR_STRING, 0, 4}};
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].name, video[i].name);
        EXPECT_EQ(list[i].index, i);
        EXPECT_EQ(list[i].type, expect[i].type);
        EXPECT_EQ(list[i].fixedSize, expect[i].fixedSize);
        EXPECT_EQ(list[i].flags, expect[i].flags);
        EXPECT_FALSE(list[i].caption.empty());
        EXPECT_EQ(map.at(list[i].name).index, i);
    }
    // A name that the registry does not hold makes the whole build throw instead of being left out
    // of the list.
    const SProvAttrTableEntry unknown[] = {{L"NoSuchKey", 0}};
    EXPECT_THROW(BuildProvAttrInfo(unknown, 1, list, map), CVQError);
}

} // namespace
