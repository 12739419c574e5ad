// The scan's writers (PutIS*Attr) store a value as the bytes its attribute would hold,
// without making the attribute, and the group's size is found without a serializer: the
// item's attribute data must come out byte for byte as it does from attribute objects,
// and read back as the values stored.
#include "model/attributes/ISAttributes.h"
#include "model/groups/AttrGroupHelpers.h"
#include "model/groups/CRKGenPool.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/item/CVQISImplEx.h"
#include "testsupport/model/CCatModuleISTestDouble.h"
#include "testsupport/model/CISPDTestDouble.h"

#include "core/archive/VQByteOrder.h"
#include "core/errors/VQError.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// One value as the scan writes it, and the same value as an attribute object.
struct SBytesValue {
    // Stores the value through the scan's writer, into whichever item the test passes.
    std::function<void(CVQISImpl&)> put;
    // Serves twice: it is put into the comparison item, and later it is the expected value when
    // the written item is read back.
    CVQISAttributePtr attr;
};

// TAttr is named by the caller and TValue deduced, so SetValue gets the value in the type that the
// Put function declares, for instance a WORD and not an int.
template <typename TAttr, typename TValue>
CVQISAttributePtr MadeAttr(const std::wstring& name, TValue value)
{
    auto attr = std::make_shared<TAttr>(name);
    attr->SetValue(value);
    return attr;
}

// The lambda captures copies. It runs long after this call, when the references to name and value
// may point to temporaries that are gone. The other Put functions follow the same pattern, each
// pairing one writer with the attribute class of its kind.
SBytesValue PutText(const std::wstring& name, const std::wstring& value)
{
    return {[=](CVQISImpl& item) { PutISStringAttr(item, name, value); }, MadeAttr<CVQISAttrString>(name, value)};
}
SBytesValue PutWord(const std::wstring& name, WORD value)
{
    return {[=](CVQISImpl& item) { PutISWordAttr(item, name, value); }, MadeAttr<CVQISAttrWord>(name, value)};
}
SBytesValue PutDword(const std::wstring& name, DWORD value)
{
    return {[=](CVQISImpl& item) { PutISDwordAttr(item, name, value); }, MadeAttr<CVQISAttrDword>(name, value)};
}
SBytesValue PutLong(const std::wstring& name, LONG value)
{
    return {[=](CVQISImpl& item) { PutISLongAttr(item, name, value); }, MadeAttr<CVQISAttrLong>(name, value)};
}
SBytesValue PutUInt64(const std::wstring& name, ULONGLONG value)
{
    return {[=](CVQISImpl& item) { PutISUInt64Attr(item, name, value); }, MadeAttr<CVQISAttrUInt64>(name, value)};
}
SBytesValue PutDate(const std::wstring& name, LONGLONG value)
{
    return {[=](CVQISImpl& item) { PutISDateAttr(item, name, value); }, MadeAttr<CVQISAttrDate>(name, value)};
}
SBytesValue PutDouble(const std::wstring& name, double value)
{
    return {[=](CVQISImpl& item) { PutISDoubleAttr(item, name, value); }, MadeAttr<CVQISAttrDouble>(name, value)};
}
SBytesValue PutBool(const std::wstring& name, bool value)
{
    return {[=](CVQISImpl& item) { PutISBoolAttr(item, name, value); }, MadeAttr<CVQISAttrBoolean>(name, value)};
}

// A case is stored in full into two items, one by the writers and one by attribute objects, before
// anything is compared.
struct SBytesCase {
    const char* what;
    std::vector<SBytesValue> values; // in the order they are stored
};

// 304 characters, more than 255, so the text's length does not fit in one byte.
const std::wstring kLongFileName = std::wstring(300, L'n') + L".txt";

// The values sit at the edges of their kinds: set top bits in 0xBEEF and 0xDEADBEEF, all 64 bits
// in ~0ull, and -0.0, which equals 0.0 as a number but not as bytes. The text with a zero inside
// is built with its length, since a plain literal would end at the zero. In the last case a name
// is stored several times, and only its last value may remain.
std::vector<SBytesCase> BytesCases()
{
    return {
        {"no values", {}},
        {"empty text", {PutText(L"SDARPart", L"")}},
        {"plain name", {PutText(L"SDARPart", L"file7.txt")}},
        {"long name", {PutText(L"SDARPart", kLongFileName)}},
        {"non-ASCII name", {PutText(L"SDARPart", L"Ünïcödé дир 日本 \U0001F600.txt")}},
        {"name of an undecodable byte", {PutText(L"SDARPart", L"bad\xDCFFname")}},
        {"text with a zero inside", {PutText(L"SDARPart", std::wstring(L"a\0b", 3))}},
        {"every kind",
         {PutText(L"SDARPart", L"a"), PutText(L"SDADesc", L"description"), PutWord(L"SDAIcon", 0xBEEF),
          PutDword(L"SDACRC", 0xDEADBEEF), PutLong(L"Offset", -2), PutUInt64(L"FileSize", ~0ull),
          PutDate(L"ModDate", -1234567890123), PutDouble(L"Ratio", -0.0), PutBool(L"RdOnly", true),
          PutBool(L"AHidden", false)}},
        {"largest and smallest", {PutLong(L"Offset", std::numeric_limits<LONG>::min()), PutUInt64(L"FileSize", 0),
                                  PutDouble(L"Ratio", std::numeric_limits<double>::infinity())}},
        {"stored again, longer then shorter",
         {PutText(L"SDARPart", L"x"), PutText(L"SDARPart", kLongFileName), PutText(L"SDARPart", L"yz"),
          PutWord(L"SDAIcon", 1),
          PutWord(L"SDAIcon", 2), PutText(L"SDADesc", L"é"), PutText(L"SDADesc", L"ascii")}},
    };
}

struct ItemAttrDataBytesTest : ::testing::Test {
    // The pool is reached through a global function and outlives a single test, so each test sets
    // it up again.
    void SetUp() override { GetAttrGroupSerializerPool().Configure(10, CRKGenPool::kHoldForever, 20); }
    // Runs after each test and shows that every serializer taken from the pool was given back,
    // also after writes that threw.
    void TearDown() override { EXPECT_EQ(GetAttrGroupSerializerPool().GetLentCount(), 0u); }

    // Shared by the items of a test. The refusal test empties its marks and then looks for new
    // ones.
    std::shared_ptr<CCatModuleISTestDouble> module = std::make_shared<CCatModuleISTestDouble>();
    // A provider of every kind and one of texts, as a file item has its driver's and the
    // scan's groups.
    std::shared_ptr<CISPDTestDouble> fileDriver = std::make_shared<CISPDTestDouble>(
        L"DrvFSFile", std::vector<std::pair<std::wstring, std::uint32_t>>{
                          {L"FileSize", ISATTR_UINT64}, {L"ModDate", ISATTR_DATE}, {L"RdOnly", ISATTR_BOOLEAN},
                          {L"AHidden", ISATTR_BOOLEAN}, {L"Offset", ISATTR_LONG}, {L"Ratio", ISATTR_DOUBLE},
                          {L"SDACRC", ISATTR_DWORD}, {L"Blob", ISATTR_BLOB}});
    std::shared_ptr<CISPDTestDouble> scanData = std::make_shared<CISPDTestDouble>(
        L"ScanData", std::vector<std::pair<std::wstring, std::uint32_t>>{
                         {L"SDARPart", ISATTR_STRING}, {L"SDADesc", ISATTR_STRING}, {L"SDAIcon", ISATTR_WORD}});

    // Both items of a case are made here with the same id, module, providers and order of
    // attachment. A difference in their data can then come only from the way the values were
    // stored.
    std::shared_ptr<CVQISImplEx> MakeItem()
    {
        auto item = std::make_shared<CVQISImplEx>();
        item->SetID(1);
        item->SetModule(module);
        EXPECT_EQ(AttachISPD(*item, scanData), S_OK);
        EXPECT_EQ(AttachISPD(*item, fileDriver), S_OK);
        return item;
    }

    // Saves all groups of the item in one buffer, the form in which written and made items are
    // compared.
    static std::vector<BYTE> AttrData(const CVQISImpl& item)
    {
        std::vector<BYTE> bytes;
        SaveAttrGroupsToBuf(item.GetAttrGroups(), bytes);
        return bytes;
    }
};

TEST_F(ItemAttrDataBytesTest, ValuesWrittenAsBytesGiveTheBytesOfTheirAttributes)
{
    for (const SBytesCase& c : BytesCases()) {
        SCOPED_TRACE(c.what);
        auto written = MakeItem();
        auto made = MakeItem();
        for (const SBytesValue& v : c.values) {
            // Both items take the values in the same order, which matters where a name comes more
            // than once.
            v.put(*written);
            ASSERT_TRUE(made->PutAttribute(v.attr));
        }
        const std::vector<BYTE> bytes = AttrData(*written);
        EXPECT_EQ(bytes, AttrData(*made));
        // Written twice, the data stays as it was: the first save folded every value in.
        EXPECT_EQ(AttrData(*written), bytes);

        // Each group's block is as long as the size asked before it was written.
        std::size_t pos = 4;
        // The data starts with 4 bytes, then each group has a 12-byte head with its data length at
        // offset 8, followed by the data. If the first group held 20 bytes, the second head would
        // start at 4 + 12 + 20 = 36.
        for (const CVQAttrGroupPtr& group : written->GetAttrGroups()) {
            SBufInfo info;
            group->GetBufInfo(info);
            // Stops the test before the head is read if fewer than 12 bytes are left.
            ASSERT_LE(pos + 12, bytes.size());
            EXPECT_EQ(GetLE32(bytes.data() + pos + 8), info.length);
            pos += 12 + info.length;
        }
        // Nothing may follow the last group, so the lengths must add up to the whole buffer.
        EXPECT_EQ(pos, bytes.size());

        // The item reads back the values last stored.
        for (const SBytesValue& v : c.values) {
            // The last value of the same name wins. In the case that stores "x", the long name and
            // "yz", all three rounds expect "yz".
            CVQISAttributePtr last;
            for (const SBytesValue& w : c.values)
                if (w.attr->GetName() == v.attr->GetName())
                    last = w.attr;
            CVQISAttributePtr read;
            ASSERT_TRUE(written->GetAttribute(v.attr->GetName(), read));
            ASSERT_EQ(read->GetType(), last->GetType());
            ASSERT_EQ(read->GetDataSize(), last->GetDataSize());
            // Compared as bytes, so -0.0 is told from 0.0, which a comparison of numbers would let
            // pass. Type and size are asserted first.
            EXPECT_EQ(std::vector<std::uint8_t>(read->GetData(), read->GetData() + read->GetDataSize()),
                      std::vector<std::uint8_t>(last->GetData(), last->GetData() + last->GetDataSize()));
            // Texts read back as they were given.
            if (auto text = std::dynamic_pointer_cast<CVQISAttrString>(last)) {
                // Goes through the text reader as well: "a", zero, "b" must come back as three
                // characters and not end at the zero.
                EXPECT_EQ(GetISStringAttr(written, last->GetName()), text->GetValue());
            }
        }
    }
}

// A refused write has to throw before it touches the item: neither the module's marks nor the
// saved data may show a trace of it.
TEST_F(ItemAttrDataBytesTest, ValueOfAnotherKindIsRefusedAndChangesNothing)
{
    auto item = MakeItem();
    PutISUInt64Attr(*item, L"FileSize", 10);
    PutISStringAttr(*item, L"SDARPart", L"kept");
    const std::vector<BYTE> before = AttrData(*item);
    // Drops the marks left by the set-up, so that any found later come from the refused writes.
    module->marks.clear();
    // Written as try and catch because the error code is checked too, which EXPECT_THROW does not
    // do.
    try {
        PutISWordAttr(*item, L"FileSize", 3); // an 8-byte value: two bytes would shift every later value
        FAIL() << "a value of another kind was taken";
    } catch (const CVQError& e) {
        EXPECT_EQ(e.GetCode(), E_INVALIDARG);
    }
    // Further mismatches: a boolean for a text, a text for a 64-bit number, and a name that
    // neither provider has.
    EXPECT_THROW(PutISBoolAttr(*item, L"SDARPart", true), CVQError);
    EXPECT_THROW(PutISStringAttr(*item, L"FileSize", L"1"), CVQError);
    EXPECT_THROW(PutISDateAttr(*item, L"NoSuchName", 1), CVQError);
    EXPECT_TRUE(module->marks.empty());
    EXPECT_EQ(AttrData(*item), before);
}

} // namespace
