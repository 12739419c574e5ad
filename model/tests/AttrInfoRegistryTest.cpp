/*
 * Checks the attribute registry against a table of expected keys, types and string resource ids.
 * Tests of content, lookup, replacement and failed registration each fill a registry of their own;
 * the last two work on the process-wide one, first reading it from several threads and then
 * destroying it. The fixture sets the resource folder around each test because registering an
 * attribute loads its texts.
 */
#include "model/attrinfo/AttrInfoRegistration.h"
#include "model/attrinfo/CVQAttrInfoRegistry.h"
#include "model/attributes/CVQISAttribute.h"

#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "core/errors/VQSingleton.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace {

class AttrInfoRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { SetRCDllFolder(QB_DATA_DIR L"/rcdll"); }
    void TearDown() override { SetRCDllFolder(L""); }
};

// One expected entry. The two ids name string resources, which the test loads itself to compare
// the texts.
struct KeyCase {
    const wchar_t* key;
    std::uint32_t type;
    UINT nameId;
    UINT descId;
};

// A new attribute in RegisterISAttributes needs a row here as well, because the registry's count
// is compared with the size of this table. The order of the rows does not matter.
const KeyCase kKeys[] = {
    {L"FileSize", ISATTR_UINT64, 303, 304},   {L"PackedSz", ISATTR_UINT64, 325, 326},
    {L"CrtDate", ISATTR_DATE, 305, 306},      {L"ModDate", ISATTR_DATE, 361, 362},
    {L"RdOnly", ISATTR_BOOLEAN, 309, 310},    {L"AHidden", ISATTR_BOOLEAN, 307, 308},
    {L"WLnkURL", ISATTR_STRING, 381, 382},    {L"MpTr", ISATTR_WORD, 329, 330},
    {L"MpTitle", ISATTR_STRING, 331, 332},    {L"MpArt", ISATTR_STRING, 333, 334},
    {L"MpAlb", ISATTR_STRING, 335, 336},      {L"MpYr", ISATTR_WORD, 337, 338},
    {L"MpCmt", ISATTR_STRING, 339, 340},      {L"MpGnr", ISATTR_STRING, 341, 342},
    {L"MpBtr", ISATTR_LONG, 343, 344},        {L"MpLen", ISATTR_DWORD, 345, 346},
    {L"MpChan", ISATTR_WORD, 347, 348},       {L"MpSPS", ISATTR_DWORD, 349, 350},
    {L"SDAAls", ISATTR_STRING, 311, 312},     {L"SDADesc", ISATTR_STRING, 315, 316},
    {L"SDACtg", ISATTR_BLOB, 317, 318},       {L"SDAIcon", ISATTR_WORD, 319, 320},
    {L"SDARPart", ISATTR_STRING, 321, 322},   {L"SDAInfOr", ISATTR_BLOB, 323, 324},
    {L"SDAScanDate", ISATTR_DATE, 363, 364},  {L"SDACRC", ISATTR_DWORD, 365, 366},
    {L"ImgX", ISATTR_WORD, 391, 392},         {L"ImgY", ISATTR_WORD, 393, 394},
    {L"ImgBPP", ISATTR_WORD, 395, 396},       {L"VidLen", ISATTR_DWORD, 401, 402},
    {L"VidBtr", ISATTR_DWORD, 403, 404},      {L"VidFR", ISATTR_DOUBLE, 405, 406},
    {L"VidACName", ISATTR_DOUBLE, 407, 408},  {L"VidVCName", ISATTR_DOUBLE, 409, 410},
};

TEST_F(AttrInfoRegistryTest, HoldsExactlyTheProgramsKeysWithTheirTypesAndTexts)
{
    CVQAttrInfoRegistry registry;
    RegisterISAttributes(registry);
    // The equal count, together with a hit for each of the distinct rows below, rules out keys
    // that the table does not know.
    EXPECT_EQ(registry.GetCount(), std::size(kKeys));
    for (const auto& k : kKeys) {
        SCOPED_TRACE(testing::Message() << k.nameId);
        SAttrInfo info;
        // A value that no entry has, so the later check for 0 proves that GetAttrInfo wrote the
        // flags.
        info.dwFlags = 0xFFFF;
        ASSERT_TRUE(registry.GetAttrInfo(k.key, &info));
        EXPECT_STREQ(info.pszKey, k.key);
        EXPECT_EQ(info.dwType, k.type);
        EXPECT_EQ(info.pszDisplayName, LoadResStringOrThrow(k.nameId));
        EXPECT_EQ(info.pszDescription, LoadResStringOrThrow(k.descId));
        EXPECT_NE(std::wstring(info.pszDisplayName), L"");
        EXPECT_EQ(info.dwFlags, 0u);
    }
}

TEST_F(AttrInfoRegistryTest, KeysCompareCaseSensitivelyAndAMissLeavesTheRecordAlone)
{
    CVQAttrInfoRegistry registry;
    RegisterISAttributes(registry);
    SAttrInfo info;
    // A marker: finding 77 again at the end shows that none of the misses wrote to the record.
    info.dwType = 77;
    // Differences in case and one trailing space must all miss, so keys are neither folded nor
    // trimmed.
    for (const wchar_t* key : {L"filesize", L"FILESIZE", L"FileSize ", L"", L"Unknown"}) {
        EXPECT_FALSE(registry.GetAttrInfo(key, &info)) << key;
        EXPECT_FALSE(registry.GetAttrInfo(key)) << key;
    }
    EXPECT_EQ(info.dwType, 77u);
    EXPECT_EQ(info.pszKey, nullptr);
    EXPECT_TRUE(registry.GetAttrInfo(L"FileSize"));
}

TEST_F(AttrInfoRegistryTest, RegisteringAKeyAgainReplacesItsEntry)
{
    CVQAttrInfoRegistry registry;
    RegisterISAttributes(registry);
    // Uses the type and string ids of CrtDate, so that type, name and description all differ from
    // the first entry. The unchanged count shows that no second entry was added.
    registry.Register(L"FileSize", ISATTR_DATE, 305, 306);
    EXPECT_EQ(registry.GetCount(), std::size(kKeys));
    SAttrInfo info;
    ASSERT_TRUE(registry.GetAttrInfo(L"FileSize", &info));
    EXPECT_EQ(info.dwType, ISATTR_DATE);
    EXPECT_EQ(info.pszDisplayName, LoadResStringOrThrow(305));
    EXPECT_EQ(info.pszDescription, LoadResStringOrThrow(306));
    EXPECT_STREQ(info.pszKey, L"FileSize");
}

TEST_F(AttrInfoRegistryTest, AMissingStringFailsTheRegistrationAndStoresNothing)
{
    CVQAttrInfoRegistry registry;
    // One id is good and the other missing, then the reverse: both texts must load before anything
    // is stored. The count of 0 below rules out a half-filled entry.
    EXPECT_THROW(registry.Register(L"NoText", ISATTR_WORD, 303, 987654), CVQRCError);
    EXPECT_THROW(registry.Register(L"NoName", ISATTR_WORD, 987654, 304), CVQRCError);
    EXPECT_FALSE(registry.GetAttrInfo(L"NoText"));
    EXPECT_FALSE(registry.GetAttrInfo(L"NoName"));
    EXPECT_EQ(registry.GetCount(), 0u);
}

TEST_F(AttrInfoRegistryTest, TheProcessRegistryIsReadFromManyThreads)
{
    // Registration is finished before the first thread starts, so the threads do nothing but read.
    RegisterISAttributes();
    CVQAttrInfoRegistry& registry = GetAttrInfoRegistry();
    EXPECT_EQ(&registry, &GetAttrInfoRegistry());
    std::vector<std::jthread> readers;
    // One counter per thread, so the increments need no lock; they are read after the joins.
    std::vector<int> found(4, 0);
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run.
        readers.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round)
                for (const auto& k : kKeys) {
                    SAttrInfo info;
                    if (GetAttrInfoRegistry().GetAttrInfo(k.key, &info) && info.dwType == k.type)
                        ++found[t];
                }
        });
    }
    for (auto& r : readers)
        r.join();
    // With the table's 34 rows each thread has to count 200 * 34 = 6800 hits; a single miss or
    // wrong type lowers the number.
    for (int n : found)
        EXPECT_EQ(n, 200 * static_cast<int>(std::size(kKeys)));
}

TEST_F(AttrInfoRegistryTest, UseAfterDestructionIsADeadReference)
{
    // Makes sure that the registry exists, so that there is something to destroy when this test
    // runs alone.
    GetAttrInfoRegistry();
    // Nothing brings the registry back, so tests that use the process-wide one have to run before
    // this.
    CVQSingletonHolder<CVQAttrInfoRegistry>::Destroy();
    try {
        GetAttrInfoRegistry();
        FAIL() << "expected a dead reference";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Dead Reference Detected");
    }
}

} // namespace
