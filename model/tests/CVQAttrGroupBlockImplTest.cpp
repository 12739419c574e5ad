/*
 * Pins down the byte form of an attribute group's block and the rules for storing, reading and
 * loading its values. The tests build groups on test providers, store attributes, then compare the
 * saved bytes or load them into a group made for loading. A block starts with its version, sizes
 * and the provider's code or name, followed by the value data, the presence bits and a length word
 * for each present text or blob. Loading looks the provider up by that code or name, so it must
 * still be alive. Providers are declared before their groups, so the groups are destroyed first.
 */
#include "testsupport/model/AttrGroupTestProviders.h"

#include "core/archive/VQArchive.h"
#include "core/errors/VQError.h"
#include "model/groups/AttrGroupHelpers.h"
#include "model/groups/CAttrGroupBlockPreLoadProvider.h"
#include "model/groups/CRKGenPool.h"
#include "model/groups/CVQAttrGroupBlockImpl.h"
#include "model/attributes/ISAttrFactory.h"
#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>

using namespace attrtest;

namespace {

using Bytes = std::vector<std::uint8_t>;

class BlockGroup : public ::testing::Test {
protected:
    void SetUp() override { GetAttrGroupSerializerPool().Configure(10, CRKGenPool::kHoldForever, 20); }
    // The groups local to a test body are destroyed before TearDown runs, so a count above zero
    // means that something the pool lent during the test was not given back.
    void TearDown() override { EXPECT_EQ(GetAttrGroupSerializerPool().GetLentCount(), 0u); }

    // The group's buffer form: code, length, block.
    static Bytes Save(const CVQAttrGroupI& group)
    {
        Bytes buffer;
        std::size_t size = 0;
        SaveBufSerializable(group, buffer, size);
        // The size set by the save marks the end of the saved form. Without this cut, the byte
        // comparisons could see whatever else the buffer holds.
        buffer.resize(size);
        return buffer;
    }
    // Skips the 8 bytes of kind and length, each a 4-byte little-endian number, so that tests can
    // compare the block alone. The saved form must hold at least those 8 bytes, or the iterators
    // would be out of range.
    static Bytes BlockOf(const CVQAttrGroupI& group)
    {
        Bytes b = Save(group);
        return Bytes(b.begin() + 8, b.end());
    }
    // Gives null when the load is refused, so a test can expect either outcome from one call. The
    // cast is unchecked and relies on the function for loading making a CVQAttrGroupBlockImpl.
    static std::shared_ptr<CVQAttrGroupBlockImpl> Load(const Bytes& buffer)
    {
        auto g = std::static_pointer_cast<CVQAttrGroupBlockImpl>(CreateAttrGroupBlockForLoad());
        if (!LoadBufSerializable(*g, buffer.data(), buffer.size()))
            return nullptr;
        return g;
    }
    static void Append(Bytes& b, std::initializer_list<int> bytes)
    {
        for (int x : bytes)
            b.push_back(static_cast<std::uint8_t>(x));
    }
    // Copies the value as it lies in memory, so the bytes come out little-endian because the host
    // is, as on Windows.
    template <typename T>
    static void AppendLE(Bytes& b, T v)
    {
        std::uint8_t raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        b.insert(b.end(), raw, raw + sizeof(T));
    }
};

TEST_F(BlockGroup, CodedProviderWritesTheExactBlock)
{
    CTestProvider file(L"FileProv", kFileCode, FileAttrs());
    auto group = CVQAttrGroupBlockImpl::CreateEmpty(file);
    const std::int64_t mod = 0x0000000065A1B2C3;
    // Eight different bytes make a wrong byte order or a shift visible: saved low byte first, they
    // read 8, 7, 6 and so on down to 1.
    ASSERT_TRUE(group->StoreAttribute(MakeAttr<CVQISAttrUInt64>(L"FileSize", 0x0102030405060708ull)));
    ASSERT_TRUE(group->StoreAttribute(MakeAttr<CVQISAttrDate>(L"ModDate", mod)));
    ASSERT_TRUE(group->StoreAttribute(MakeAttr<CVQISAttrBoolean>(L"RdOnly", true)));

    Bytes expected;
    Append(expected, {0x00, 0x02});                   // format 2.0
    Append(expected, {17, 0, 0, 0});                  // D = 8 + 8 + 1
    Append(expected, {0, 0, 0, 0});                   // reserved
    Append(expected, {0, 0, 0, 0});                   // K = 0: a code follows
    Append(expected, {'F', 'G', 'E', 'N'});           // the code, little-endian
    Append(expected, {0x00, 0x01});                   // provider version 1.0
    Append(expected, {8, 7, 6, 5, 4, 3, 2, 1});       // FileSize
    AppendLE(expected, mod);                          // ModDate
    Append(expected, {1});                            // RdOnly
    // Bit i stands for attribute i in the provider's order, lowest bit first: 1 + 4 + 8 = 0x0D.
    // Attribute 1 is absent and takes no room in the value data either.
    Append(expected, {0x0D});                         // present: 0, 2, 3
    const Bytes saved = Save(*group);
    // Guards the iterator arithmetic below: with a shorter buffer, begin() + 8 would be invalid.
    ASSERT_GE(saved.size(), 8u);
    // Kind 2, then the length of the block. The length fits in one byte here: 20 fixed bytes, 17
    // of data and 1 of presence bits make 38.
    EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 8), (Bytes{2, 0, 0, 0, static_cast<std::uint8_t>(expected.size()), 0, 0, 0}));
    EXPECT_EQ(Bytes(saved.begin() + 8, saved.end()), expected);
}

TEST_F(BlockGroup, ScanDataBlockHasLengthWordsForPresentTextsAndBlobs)
{
    CTestProvider sda(L"ScanData", kScanDataCode, ScanDataAttrs());
    auto group = CVQAttrGroupBlockImpl::CreateEmpty(sda);
    ASSERT_TRUE(group->StoreAttribute(MakeAttr<CVQISAttrString>(L"SDAAls", L"\u00e9")));
    ASSERT_TRUE(group->StoreAttribute(MakeAttr<CVQISAttrWord>(L"SDAIcon", WORD{7})));
    ASSERT_TRUE(group->StoreAttribute(MakeAttr<CVQISAttrString>(L"SDARPart", L"")));
    ASSERT_TRUE(group->StoreAttribute(MakeBlob(L"SDAInfOr", {0xAA, 0xBB})));

    Bytes expected;
    // D is 8: 3 bytes of alias, 2 of icon, 1 of empty path part and 2 of origin.
    Append(expected, {0x00, 0x02, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Append(expected, {'A', 'D', 'S', 'A', 0x00, 0x01});
    Append(expected, {0xC3, 0xA9, 0x00}); // alias, UTF-8 with its terminator
    Append(expected, {7, 0});             // icon
    Append(expected, {0x00});             // empty path part: just the terminator
    Append(expected, {0xAA, 0xBB});       // origin
    Append(expected, {0x39});             // present: 0, 3, 4, 5
    // Lengths 3, 1 and 2, in attribute order and with terminators counted. The icon has a fixed
    // size and gets no word, nor do absent texts and blobs, so a reader needs the presence bits to
    // match words to attributes.
    Append(expected, {3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0});
    EXPECT_EQ(BlockOf(*group), expected);
}

TEST_F(BlockGroup, NamedProviderIsIdentifiedByUtf16NameAndNineAttributesTakeTwoPresenceBytes)
{
    // One character outside the basic plane: the name counts 5 UTF-16 units, not 4 characters.
    std::vector<SAttrDecl> attrs;
    for (int i = 0; i < 9; ++i)
        attrs.push_back({L"A" + std::to_wstring(i), ISATTR_WORD});
    CTestProvider named(L"Ext\U0001D11E", std::nullopt, attrs, 0x0203);
    auto group = CVQAttrGroupBlockImpl::CreateEmpty(named);
    for (int i : {0, 7, 8})
        ASSERT_TRUE(group->StoreAttribute(MakeAttr<CVQISAttrWord>(L"A" + std::to_wstring(i), WORD(0x100 + i))));

    Bytes expected;
    Append(expected, {0x00, 0x02, 6, 0, 0, 0, 0, 0, 0, 0});
    Append(expected, {12, 0, 0, 0}); // K = 2 x 5 + 2
    // The last character is the surrogate pair D834 DD1E, each unit low byte first. The two zero
    // bytes after it are the terminator, which K counts.
    Append(expected, {'E', 0, 'x', 0, 't', 0, 0x34, 0xD8, 0x1E, 0xDD, 0, 0});
    Append(expected, {0x03, 0x02});  // provider version 2.3
    // The values 0x100, 0x107 and 0x108 lie directly after one another: the six absent attributes
    // leave no gap, which is why D is 6.
    Append(expected, {0x00, 0x01, 0x07, 0x01, 0x08, 0x01});
    Append(expected, {0x81, 0x01});  // attribute 8 is bit 0 of the second byte
    const Bytes block = BlockOf(*group);
    EXPECT_EQ(block, expected);

    // And it reads back through the map's look-up by name.
    auto loaded = Load(Save(*group));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetProvider(), &named);
    for (int i = 0; i < 9; ++i) {
        CVQISAttributePtr a;
        // Reading succeeds for an absent attribute too. The null flag tells whether a value is
        // there, not the answer of the call.
        ASSERT_TRUE(loaded->GetAttribute(L"A" + std::to_wstring(i), a));
        const bool present = i == 0 || i == 7 || i == 8;
        EXPECT_EQ(!a->IsNull(), present) << i;
        if (present) {
            EXPECT_EQ(std::static_pointer_cast<CVQISAttrWord>(a)->GetValue(), 0x100 + i);
        }
    }
}

TEST_F(BlockGroup, ProviderWithoutAttributesAndEmptyGroupsSaveMinimalBlocks)
{
    CTestProvider none(L"None", 0x454E4F4E, {});
    // The 20 bytes are 2 of format, 4 each of D, reserved, K and code, and 2 of provider version.
    // Without attributes there is not even a presence byte.
    EXPECT_EQ(BlockOf(*CVQAttrGroupBlockImpl::CreateEmpty(none)).size(), 20u);

    CTestProvider file(L"FileProv", kFileCode, FileAttrs());
    const Bytes block = BlockOf(*CVQAttrGroupBlockImpl::CreateEmpty(file));
    // One presence byte comes on top of the 20, because its size follows the declared attributes
    // and not the stored ones.
    ASSERT_EQ(block.size(), 21u);
    EXPECT_EQ(block[2], 0);      // D = 0
    EXPECT_EQ(block.back(), 0);  // every presence bit clear
}

TEST_F(BlockGroup, StoreSaveLoadRoundTripsEveryType)
{
    CTestProvider sda(L"ScanData", kScanDataCode, ScanDataAttrs());
    CTestProvider file(L"FileProv", kFileCode, FileAttrs());
    auto s = CVQAttrGroupBlockImpl::CreateEmpty(sda);
    auto f = CVQAttrGroupBlockImpl::CreateEmpty(file);
    // Covers a letter of two UTF-8 bytes, a character outside the basic plane and a backslash, all
    // of which must survive the way to UTF-8 and back.
    const std::wstring alias = L"Stra\u00dfe \U0001F600 \\ name";
    ASSERT_TRUE(s->StoreAttribute(MakeAttr<CVQISAttrString>(L"SDAAls", alias)));
    ASSERT_TRUE(s->StoreAttribute(MakeBlob(L"SDACtg", {1, 2, 3, 4, 5, 6, 7, 8})));
    ASSERT_TRUE(s->StoreAttribute(MakeAttr<CVQISAttrDword>(L"SDACRC", DWORD{0xDEADBEEF})));
    ASSERT_TRUE(f->StoreAttribute(MakeAttr<CVQISAttrUInt64>(L"FileSize", 1ull << 40)));
    ASSERT_TRUE(f->StoreAttribute(MakeAttr<CVQISAttrDate>(L"CrtDate", std::int64_t{-5})));
    // False is a value of its own: it must come back as present and false, not as null.
    ASSERT_TRUE(f->StoreAttribute(MakeAttr<CVQISAttrBoolean>(L"AHidden", false)));

    auto s2 = Load(Save(*s));
    auto f2 = Load(Save(*f));
    ASSERT_TRUE(s2 && f2);
    CVQISAttributePtr a;
    ASSERT_TRUE(s2->GetAttribute(L"SDAAls", a));
    EXPECT_EQ(std::static_pointer_cast<CVQISAttrString>(a)->GetValue(), alias);
    ASSERT_TRUE(s2->GetAttribute(L"SDACtg", a));
    ASSERT_EQ(a->GetDataSize(), 8u);
    EXPECT_EQ(a->GetData()[7], 8);
    ASSERT_TRUE(s2->GetAttribute(L"SDACRC", a));
    EXPECT_EQ(std::static_pointer_cast<CVQISAttrDword>(a)->GetValue(), 0xDEADBEEFu);
    // SDADesc was not stored, so it reads as a null text. Handing out that null must not mark it
    // present, or the byte comparison at the end would fail.
    ASSERT_TRUE(s2->GetAttribute(L"SDADesc", a));
    EXPECT_TRUE(a->IsNull());
    EXPECT_EQ(a->GetType(), ISATTR_STRING);
    ASSERT_TRUE(f2->GetAttribute(L"FileSize", a));
    EXPECT_EQ(std::static_pointer_cast<CVQISAttrUInt64>(a)->GetValue(), 1ull << 40);
    ASSERT_TRUE(f2->GetAttribute(L"CrtDate", a));
    EXPECT_EQ(std::static_pointer_cast<CVQISAttrDate>(a)->GetValue(), -5);
    ASSERT_TRUE(f2->GetAttribute(L"AHidden", a));
    EXPECT_FALSE(a->IsNull());
    EXPECT_FALSE(std::static_pointer_cast<CVQISAttrBoolean>(a)->GetValue());

    // Saving the loaded groups again gives the same bytes.
    EXPECT_EQ(Save(*s2), Save(*s));
    EXPECT_EQ(Save(*f2), Save(*f));
}

TEST_F(BlockGroup, EmptyBlobStaysPresentAndEmptyThroughSaveAndLoad)
{
    // Alone (no value data at all) and beside other values: present, length word 0, and
    // read back as an empty value, never as a null one.
    CTestProvider sda(L"ScanData", kScanDataCode, ScanDataAttrs());
    for (const bool withOthers : {false, true}) {
        auto g = CVQAttrGroupBlockImpl::CreateEmpty(sda);
        ASSERT_TRUE(g->StoreAttribute(MakeBlob(L"SDACtg", {})));
        if (withOthers) {
            ASSERT_TRUE(g->StoreAttribute(MakeAttr<CVQISAttrDword>(L"SDACRC", DWORD{5})));
        }
        const Bytes block = BlockOf(*g);
        // Counted from the end, because the value data in front differs: 0 bytes alone, 4 with
        // SDACRC. SDACRC has a fixed size and adds no length word, so the same sum holds in both
        // rounds.
        const std::size_t presence = block.size() - 4 - 1; // one length word, one presence byte
        // SDACtg is bit 2, 0x04. SDACRC adds bit 7, 0x80, which makes 0x84.
        EXPECT_EQ(block[presence], withOthers ? 0x84 : 0x04) << withOthers;
        EXPECT_EQ(Bytes(block.end() - 4, block.end()), (Bytes{0, 0, 0, 0})) << withOthers;

        auto loaded = Load(Save(*g));
        ASSERT_TRUE(loaded);
        CVQISAttributePtr a;
        ASSERT_TRUE(loaded->GetAttribute(L"SDACtg", a));
        EXPECT_FALSE(a->IsNull()) << withOthers;
        EXPECT_EQ(a->GetDataSize(), 0u);
        // Saved again, unread or read, it stays the same bytes.
        EXPECT_EQ(BlockOf(*loaded), block);
        EXPECT_EQ(BlockOf(*Load(Save(*g))), block);
    }
}

TEST_F(BlockGroup, PendingValuesFollowTheStoreAndReadRules)
{
    CTestProvider file(L"FileProv", kFileCode, FileAttrs());
    auto g = CVQAttrGroupBlockImpl::CreateEmpty(file);
    // The second store of a name wins.
    ASSERT_TRUE(g->StoreAttribute(MakeAttr<CVQISAttrUInt64>(L"FileSize", 1ull)));
    ASSERT_TRUE(g->StoreAttribute(MakeAttr<CVQISAttrUInt64>(L"FileSize", 2ull)));
    ASSERT_TRUE(g->StoreAttribute(MakeAttr<CVQISAttrDate>(L"ModDate", std::int64_t{9})));
    auto g2 = Load(Save(*g));
    ASSERT_TRUE(g2);

    // An absent attribute reads as a null of its registered type, the same object each time.
    CVQISAttributePtr crt, again;
    ASSERT_TRUE(g2->GetAttribute(L"CrtDate", crt));
    EXPECT_TRUE(crt->IsNull());
    EXPECT_EQ(crt->GetType(), ISATTR_DATE);
    ASSERT_TRUE(g2->GetAttribute(L"CrtDate", again));
    // Handing out one kept object is what lets the change below reach the save. With a fresh copy
    // for each read, SetValue(77) would be lost.
    EXPECT_EQ(crt, again);

    // A change made in place on a handed-out object is saved; a null store removes a value.
    std::static_pointer_cast<CVQISAttrDate>(crt)->SetValue(77);
    // Made with a value and then set to null, so the null flag has to win over the 5. ModDate must
    // keep its 9 even though the eight bytes of FileSize in front of it go away.
    auto nullSize = MakeAttr<CVQISAttrUInt64>(L"FileSize", 5ull);
    nullSize->SetNull(true);
    ASSERT_TRUE(g2->StoreAttribute(nullSize));
    auto g3 = Load(Save(*g2));
    ASSERT_TRUE(g3);
    CVQISAttributePtr a;
    ASSERT_TRUE(g3->GetAttribute(L"CrtDate", a));
    EXPECT_EQ(std::static_pointer_cast<CVQISAttrDate>(a)->GetValue(), 77);
    ASSERT_TRUE(g3->GetAttribute(L"FileSize", a));
    EXPECT_TRUE(a->IsNull());
    ASSERT_TRUE(g3->GetAttribute(L"ModDate", a));
    EXPECT_EQ(std::static_pointer_cast<CVQISAttrDate>(a)->GetValue(), 9);

    // Another provider's attribute is refused both ways.
    EXPECT_FALSE(g3->StoreAttribute(MakeAttr<CVQISAttrString>(L"SDAAls", L"x")));
    EXPECT_FALSE(g3->GetAttribute(L"SDAAls", a));
    // Names are matched with their case, so this spelling is as unknown as a foreign name.
    EXPECT_FALSE(g3->GetAttribute(L"filesize", a));
}

TEST_F(BlockGroup, ValueOfAnotherTypeIsRefusedAndTheBlockStaysReadable)
{
    CTestProvider file(L"FileProv", kFileCode, FileAttrs());
    auto g = CVQAttrGroupBlockImpl::CreateEmpty(file);
    ASSERT_TRUE(g->StoreAttribute(MakeAttr<CVQISAttrDate>(L"ModDate", std::int64_t{42})));
    // A 4-byte value in the 8-byte FileSize place would move ModDate's offset.
    try {
        // A known name with a value of the wrong type throws, while a name the provider lacks just
        // gets false. The refused store must leave the group as it was, which the reload below
        // checks.
        g->StoreAttribute(MakeAttr<CVQISAttrDword>(L"FileSize", DWORD{7}));
        FAIL() << "a value of another type was accepted";
    } catch (const CVQError& e) {
        EXPECT_EQ(e.GetCode(), E_INVALIDARG);
    }
    auto g2 = Load(Save(*g));
    ASSERT_TRUE(g2);
    CVQISAttributePtr a;
    ASSERT_TRUE(g2->GetAttribute(L"FileSize", a));
    EXPECT_TRUE(a->IsNull());
    ASSERT_TRUE(g2->GetAttribute(L"ModDate", a));
    EXPECT_EQ(std::static_pointer_cast<CVQISAttrDate>(a)->GetValue(), 42);
}

TEST_F(BlockGroup, EveryTruncationOfABlockIsRefused)
{
    CTestProvider sda(L"ScanData", kScanDataCode, ScanDataAttrs());
    // Nine attributes alternate between DWORD and text. With a provider known by name, the cuts
    // also fall inside the name, between the two presence bytes and inside the length word of N1.
    std::vector<SAttrDecl> nine;
    for (int i = 0; i < 9; ++i)
        nine.push_back({L"N" + std::to_wstring(i), i % 2 ? ISATTR_STRING : ISATTR_DWORD});
    CTestProvider named(L"Named", std::nullopt, nine);

    auto s = CVQAttrGroupBlockImpl::CreateEmpty(sda);
    ASSERT_TRUE(s->StoreAttribute(MakeAttr<CVQISAttrString>(L"SDAAls", L"alias")));
    ASSERT_TRUE(s->StoreAttribute(MakeBlob(L"SDACtg", {1, 2, 3})));
    ASSERT_TRUE(s->StoreAttribute(MakeAttr<CVQISAttrDate>(L"SDAScanDate", std::int64_t{1})));
    auto n = CVQAttrGroupBlockImpl::CreateEmpty(named);
    ASSERT_TRUE(n->StoreAttribute(MakeAttr<CVQISAttrString>(L"N1", L"one")));
    ASSERT_TRUE(n->StoreAttribute(MakeAttr<CVQISAttrDword>(L"N8", DWORD{8})));

    for (const Bytes& full : {Save(*s), Save(*n)}) {
        const Bytes block(full.begin() + 8, full.end());
        // The uncut block loads, so each refusal below is due to the cut alone.
        ASSERT_TRUE(Load(full));
        for (std::size_t len = 0; len < block.size(); ++len) {
            // The prefix in a buffer of its own, so that reading past it is caught by the sanitizer.
            Bytes prefix(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(len));
            auto g = CVQAttrGroupBlockImpl::CreateEmpty(sda);
            // The stated length agrees with the prefix, so the refusal cannot come from a mismatch
            // between the two. The sizes inside the block have to be checked against the bytes
            // that are there. Length 0 is passed with a null pointer.
            SBufInfo info{2, static_cast<DWORD>(len)};
            EXPECT_FALSE(g->LoadFromBuf(&info, len ? prefix.data() : nullptr)) << "length " << len;
        }
    }
}

TEST_F(BlockGroup, LengthWordsThatRunPastTheDataAreRefused)
{
    CTestProvider sda(L"ScanData", kScanDataCode, ScanDataAttrs());
    auto s = CVQAttrGroupBlockImpl::CreateEmpty(sda);
    ASSERT_TRUE(s->StoreAttribute(MakeAttr<CVQISAttrString>(L"SDAAls", L"abc")));
    Bytes full = Save(*s);
    ASSERT_TRUE(Load(full));
    // One text is present, so the last four bytes are its length word and this is the low one. It
    // held 4, for three letters and the terminator, and D still says 4.
    full[full.size() - 4] = 5; // the alias now claims 5 of the 4 data bytes
    EXPECT_FALSE(Load(full));
}

TEST_F(BlockGroup, UnknownProviderOrForeignKindIsRefused)
{
    Bytes saved;
    {
        // The block carries the provider's code and not the provider, so a load has to look it up.
        // The inner scope ends the provider's life while the saved bytes live on.
        CTestProvider file(L"FileProv", kFileCode, FileAttrs());
        saved = Save(*CVQAttrGroupBlockImpl::CreateEmpty(file));
        ASSERT_TRUE(Load(saved));
        saved[0] = 1;
        EXPECT_FALSE(Load(saved)); // kind 1 is not a block
        // Puts the right kind back, so that the last refusal can only come from the lost provider.
        saved[0] = 2;
    }
    EXPECT_FALSE(Load(saved)); // the provider is gone
}

TEST_F(BlockGroup, GroupMadeForLoadingKnowsNothingUntilLoaded)
{
    auto g = std::static_pointer_cast<CVQAttrGroupBlockImpl>(CreateAttrGroupBlockForLoad());
    // A group made for loading stands on this shared provider, which knows neither of the names
    // tried below and cannot make groups itself.
    EXPECT_EQ(g->GetProvider(), &CAttrGroupBlockPreLoadProvider::Instance());
    CVQISAttributePtr a;
    EXPECT_FALSE(g->GetAttribute(L"FileSize", a));
    EXPECT_FALSE(g->StoreAttribute(MakeAttr<CVQISAttrUInt64>(L"FileSize", 1ull)));
    std::shared_ptr<CVQAttrGroupI> made;
    EXPECT_EQ(CAttrGroupBlockPreLoadProvider::Instance().CreateAttrGroup(made), E_FAIL);
    // Registered providers without a code are found under kNoCode. The preload provider must not
    // turn up there, or a look-up could return it as a real one.
    EXPECT_EQ(GetAttrInfoProvidersMap().FindByCode(CVQAttrInfoProvidersMap::kNoCode), nullptr);
}

TEST_F(BlockGroup, DescriptionsCarryTheProvidersFlags)
{
    CTestProvider sda(L"ScanData", kScanDataCode, ScanDataAttrs());
    auto g = CVQAttrGroupBlockImpl::CreateEmpty(sda);
    SAttrInfo info;
    ASSERT_TRUE(g->GetAttrInfo(L"SDACtg", info));
    // Turned into strings first, because comparing the bare pointers would compare addresses and
    // not text.
    EXPECT_EQ(std::wstring(info.pszKey), L"SDACtg");
    EXPECT_EQ(info.dwType, ISATTR_BLOB);
    EXPECT_EQ(info.dwFlags, 9u);
    EXPECT_EQ(std::wstring(info.pszDisplayName), L"Caption of SDACtg");
    EXPECT_FALSE(g->GetAttrInfo(L"FileSize", info));
    // Starts with three entries: 8 afterwards, and not 11, shows that the list is replaced and not
    // added to.
    std::vector<SAttrInfo> all(3);
    g->EnumAttrInfo(all);
    EXPECT_EQ(all.size(), 8u);
    EXPECT_EQ(g->GetProviderName(), L"ScanData");
    EXPECT_EQ(g->GetKind(), 2u);
}

} // namespace

// A value stored by name (a null, or its raw data) leaves the same block as the attribute
// made of it stored, wherever the value was before; folding the pending values early
// changes no byte either.
TEST_F(BlockGroup, ValuesStoredByNameOrFoldedEarlySaveTheSameBlock)
{
    CTestProvider file(L"FileProv", kFileCode, FileAttrs());
    CTestProvider sda(L"ScanData", kScanDataCode, ScanDataAttrs());
    // What the groups hold before, as raw data.
    const std::vector<std::pair<std::wstring, Bytes>> earlier = {
        {L"FileSize", {3, 0, 0, 0, 0, 0, 0, 0}}, {L"ModDate", {9, 0, 0, 0, 0, 0, 0, 0}}, {L"RdOnly", {1}},
        {L"SDAAls", {'o', 'l', 'd', ' ', 'n', 'a', 'm', 'e', 0}},  {L"SDACtg", {1, 2, 3, 4, 5}},
        {L"SDAIcon", {4, 0}}};
    // Gives empty values a non-null address. The data() of an empty vector may be null, and these
    // cases are about length 0, not about a null pointer.
    static const std::uint8_t kNothing = 0;
    const auto data = [](const Bytes& b) { return b.empty() ? &kNothing : b.data(); };
    // Takes the type from the group's own description, because an attribute of another type would
    // make the store throw. A null pointer for the bytes stands for a null value.
    const auto attributeOf = [&](CVQAttrGroupBlockImpl& g, const std::wstring& name, const Bytes* bytes) {
        SAttrInfo info;
        EXPECT_TRUE(g.GetAttrInfo(name, info)) << name;
        return bytes ? CreateISAttribute(name, info.dwType, data(*bytes), static_cast<std::uint32_t>(bytes->size()))
                     : CreateISAttribute(name, info.dwType);
    };
    // The flag picks the form in which the earlier values are stored, raw bytes or finished
    // attributes. One table serves both providers, so names the group does not know are passed
    // over.
    const auto storeEarlier = [&](CVQAttrGroupBlockImpl& g, bool asBytes) {
        for (const auto& [name, bytes] : earlier) {
            SAttrInfo info;
            if (!g.GetAttrInfo(name, info))
                continue; // the other provider's
            if (asBytes)
                g.StoreBytes(name, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
            else
                g.StoreAttribute(attributeOf(g, name, &bytes));
        }
    };
    // One saved group for each provider. Loading it gives a group that has the earlier values in
    // its block data, while storing them leaves them pending.
    std::map<CTestProvider*, Bytes> stored;
    for (CTestProvider* provider : {&file, &sda}) {
        auto g = CVQAttrGroupBlockImpl::CreateEmpty(*provider);
        storeEarlier(*g, false);
        stored[provider] = Save(*g);
    }
    struct SCase {
        CTestProvider* provider;
        const wchar_t* name;
        std::optional<Bytes> value; // none: a null
    };
    // The 21 cases each run from five starting states. The table states no expected bytes: the
    // block that the attribute route gives is the reference, so odd input such as broken UTF-8
    // just has to come out the same by every route.
    const SCase cases[] = {
        {&file, L"FileSize", std::nullopt},
        {&file, L"FileSize", Bytes{1, 2, 3, 4, 5, 6, 7, 8}},
        {&file, L"FileSize", Bytes{1, 2, 3}},                      // too short: a null
        {&file, L"FileSize", Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, // its first eight
        {&file, L"CrtDate", Bytes{}},
        {&file, L"RdOnly", Bytes{2}},
        {&sda, L"SDAAls", Bytes{'a', 'b', 'c', 0}},
        {&sda, L"SDAAls", Bytes{'a', 'b', 'c'}}, // no terminator
        {&sda, L"SDAAls", Bytes{}},
        {&sda, L"SDAAls", Bytes{0}},
        {&sda, L"SDAAls", Bytes{'a', 0, 'b', 0}},
        {&sda, L"SDAAls", Bytes{0xC3, 0xA9, 0}},
        {&sda, L"SDAAls", Bytes{0xFF, 'x', 0}}, // not UTF-8
        {&sda, L"SDAAls", Bytes{0x7F, 0x80, 0}},
        {&sda, L"SDAAls", Bytes{0xED, 0xA0, 0x80, 0}}, // a lone surrogate
        {&sda, L"SDAAls", Bytes{0xC0, 0x80, 0}},       // an overlong zero
        {&sda, L"SDAAls", std::nullopt},
        {&sda, L"SDADesc", Bytes{'n', 'e', 'w', 0}},
        {&sda, L"SDACtg", Bytes{}},
        {&sda, L"SDACtg", Bytes{1, 2, 3}},
        {&sda, L"SDAIcon", Bytes{7, 1}},
    };
    // Where the earlier values are: nowhere, in loaded data, pending as attributes, pending as
    // bytes, or pending as bytes on top of loaded data. CrtDate and SDADesc have no earlier value,
    // so for them only the neighbours differ. The enum is unscoped so that std::to_string accepts
    // it.
    enum EWhere { kAbsent, kInData, kPending, kPendingBytes, kPendingOverData };
    for (const SCase& c : cases) {
        for (const EWhere where : {kAbsent, kInData, kPending, kPendingBytes, kPendingOverData}) {
            // Each route gets a group of its own in the same starting state, because a store
            // changes the group it is made on.
            const auto make = [&] {
                auto g = where == kInData || where == kPendingOverData
                             ? Load(stored[c.provider])
                             : CVQAttrGroupBlockImpl::CreateEmpty(*c.provider);
                // The flag is false for kPending alone, so kPendingBytes and kPendingOverData both
                // store raw bytes.
                if (where != kAbsent && where != kInData)
                    storeEarlier(*g, where != kPending);
                return g;
            };
            const auto byName = [&](CVQAttrGroupBlockImpl& g) {
                return c.value ? g.StoreBytes(c.name, data(*c.value), static_cast<std::uint32_t>(c.value->size()))
                               : g.StoreNull(c.name);
            };
            // Names the failing combination. The pointer distance is the index in the table, so
            // the three-byte FileSize on loaded data reads "FileSize case 2 where 1".
            const std::string what = qbwin::WideToUtf8(c.name) + " case " + std::to_string(&c - cases) + " where " +
                                      std::to_string(where);
            auto byAttribute = make();
            const CVQISAttributePtr made = attributeOf(*byAttribute, c.name, c.value ? &*c.value : nullptr);
            ASSERT_TRUE(made && byAttribute->StoreAttribute(made)) << what;
            auto named = make();
            ASSERT_TRUE(byName(*named)) << what;
            auto folded = make();
            ASSERT_TRUE(byName(*folded)) << what;
            folded->FoldPending();

            const Bytes expected = BlockOf(*byAttribute);
            EXPECT_EQ(BlockOf(*named), expected) << what;
            EXPECT_EQ(BlockOf(*folded), expected) << what;
            if (!c.value) {
                // A null changes the group exactly when its block changes.
                bool changed = false;
                // A null for FileSize changes nothing where the value is absent, but must report a
                // change where the loaded data holds 3. The second make() below gives the block as
                // it was before the store.
                ASSERT_TRUE(make()->StoreNull(c.name, changed)) << what;
                EXPECT_EQ(changed, BlockOf(*make()) != expected) << what;
            }
            // Read back before any save, the value is the one the attribute gives.
            auto read = make();
            ASSERT_TRUE(byName(*read)) << what;
            CVQISAttributePtr a;
            ASSERT_TRUE(read->GetAttribute(c.name, a)) << what;
            EXPECT_EQ(a->GetType(), made->GetType()) << what;
            EXPECT_EQ(a->IsNull(), made->IsNull()) << what;
            EXPECT_EQ(Bytes(a->GetData(), a->GetData() + a->GetDataSize()),
                      Bytes(made->GetData(), made->GetData() + made->GetDataSize()))
                << what;
        }
    }
    // Raw data read back is the attribute the group keeps: a change made on it is saved.
    auto g = CVQAttrGroupBlockImpl::CreateEmpty(sda);
    // Entry 3 of the table is SDAAls, "old name" with its terminator, hence 9 bytes. The index and
    // the length must follow the table if it changes.
    ASSERT_TRUE(g->StoreBytes(L"SDAAls", earlier[3].second.data(), 9));
    CVQISAttributePtr a;
    ASSERT_TRUE(g->GetAttribute(L"SDAAls", a));
    std::static_pointer_cast<CVQISAttrString>(a)->SetValue(L"changed");
    auto changed = CVQAttrGroupBlockImpl::CreateEmpty(sda);
    ASSERT_TRUE(changed->StoreAttribute(MakeAttr<CVQISAttrString>(L"SDAAls", L"changed")));
    EXPECT_EQ(BlockOf(*g), BlockOf(*changed));

    auto other = CVQAttrGroupBlockImpl::CreateEmpty(file);
    // The file provider does not declare SDAAls, so both ways of storing by name answer false and
    // do not throw.
    EXPECT_FALSE(other->StoreNull(L"SDAAls"));
    EXPECT_FALSE(other->StoreBytes(L"SDAAls", &kNothing, 1));
}
