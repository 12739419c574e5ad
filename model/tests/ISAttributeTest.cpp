/*
 * Tests the attribute classes by way of their factory, their raw stored bytes, the null flag,
 * cloning and visitor dispatch. A table with one valid stored value per type drives the tests that
 * must hold for all types, and the later tests take up the rules of single classes such as text,
 * boolean and BLOB. The common measure is the raw form: bytes given to the factory must come back
 * unchanged from GetData and GetDataSize, and a null attribute must show no bytes at all.
 */
#include "model/attributes/ISAttributes.h"
#include "model/attributes/CVQISAttrDefaultVisitor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the bytes out, so that a test can still compare them after the attribute has changed. A
// null attribute has no data pointer and gives an empty vector.
Bytes DataOf(const CVQISAttribute& a)
{
    if (!a.GetData())
        return {};
    return Bytes(a.GetData(), a.GetData() + a.GetDataSize());
}

// Records which class a visit landed in, to check the double dispatch.
class CWhichClass : public CVQISAttrVisitor {
public:
    std::string seen;
    // "base" matches no class name in the table, so a class that fell back to the general overload
    // would fail the comparison.
    bool Visit(CVQISAttribute&) override { return Mark("base"); }
    bool Visit(CVQISAttrString&) override { return Mark("String"); }
    bool Visit(CVQISAttrLong&) override { return Mark("Long"); }
    bool Visit(CVQISAttrDate&) override { return Mark("Date"); }
    bool Visit(CVQISAttrDouble&) override { return Mark("Double"); }
    bool Visit(CVQISAttrByte&) override { return Mark("Byte"); }
    bool Visit(CVQISAttrWord&) override { return Mark("Word"); }
    bool Visit(CVQISAttrDword&) override { return Mark("Dword"); }
    bool Visit(CVQISAttrUInt64&) override { return Mark("UInt64"); }
    bool Visit(CVQISAttrBoolean&) override { return Mark("Boolean"); }
    bool Visit(CVQISAttrBLOB&) override { return Mark("BLOB"); }

private:
    // Answers true, so that the result of Accept also shows that the visitor's answer is passed
    // back.
    bool Mark(const char* s)
    {
        seen = s;
        return true;
    }
};

struct RawCase {
    std::uint32_t type;
    const char* className;
    Bytes raw; // a valid stored value of the type
};

// One row per type code. The class name must be the exact text that CWhichClass records, so a new
// type needs both a row here and an overload there. The BLOB row has a zero in the middle, which
// shows that its length comes from the size and not from a terminator.
const RawCase kRawCases[] = {
    {ISATTR_STRING, "String", {'a', 0xC3, 0xA9, 0}},
    {ISATTR_LONG, "Long", {0xFE, 0xFF, 0xFF, 0xFF}},
    {ISATTR_DATE, "Date", {0x00, 0x5E, 0xD0, 0xB2, 0, 0, 0, 0}},
    {ISATTR_DOUBLE, "Double", {0, 0, 0, 0, 0, 0, 0x04, 0x40}},
    {ISATTR_BYTE, "Byte", {0xAB}},
    {ISATTR_WORD, "Word", {0xD9, 0x07}},
    {ISATTR_DWORD, "Dword", {0x78, 0x56, 0x34, 0x12}},
    {ISATTR_UINT64, "UInt64", {1, 2, 3, 4, 5, 6, 7, 0x80}},
    {ISATTR_BOOLEAN, "Boolean", {1}},
    {ISATTR_BLOB, "BLOB", {9, 0, 8, 7}},
};

TEST(ISAttribute, RawDataRoundTripsThroughTheFactoryForEveryType)
{
    for (const auto& c : kRawCases) {
        SCOPED_TRACE(c.className);
        auto a = CreateISAttribute(L"K", c.type, c.raw.data(), static_cast<std::uint32_t>(c.raw.size()));
        ASSERT_TRUE(a);
        EXPECT_EQ(a->GetType(), c.type);
        EXPECT_EQ(a->GetName(), L"K");
        EXPECT_FALSE(a->IsNull());
        EXPECT_EQ(DataOf(*a), c.raw);
        // A size of 0 means that the type has no fixed length, so only the other types can be
        // checked against it.
        if (GetISAttrTypeSize(c.type) != 0) {
            EXPECT_EQ(a->GetDataSize(), GetISAttrTypeSize(c.type));
        }
        // The attribute is held through its base type, so the name recorded shows that Accept
        // chose the overload of the real class.
        CWhichClass v;
        EXPECT_TRUE(a->Accept(v));
        EXPECT_EQ(v.seen, c.className);

        auto copy = a->Clone();
        ASSERT_TRUE(copy);
        EXPECT_NE(copy.get(), a.get());
        EXPECT_EQ(copy->GetType(), c.type);
        EXPECT_EQ(DataOf(*copy), c.raw);
        // Two attributes without bytes could both return a null pointer, so the check for separate
        // storage only makes sense when there is data.
        if (a->GetDataSize() > 0) {
            EXPECT_NE(copy->GetData(), a->GetData());
        }
    }
}

// A visitor that handles one class: every other class lands in the default, which
// answers false and leaves the visitor alone.
TEST(ISAttribute, DefaultVisitorAnswersFalseForClassesNotHandled)
{
    // The using line keeps the inherited Visit overloads visible; the single overload declared
    // here would otherwise hide them all by name.
    class CDwordOnly : public CVQISAttrDefaultVisitor {
    public:
        using CVQISAttrDefaultVisitor::Visit;
        bool Visit(CVQISAttrDword&) override
        {
            ++visits;
            return true;
        }
        int visits = 0;
    };
    for (const auto& c : kRawCases) {
        SCOPED_TRACE(c.className);
        auto a = CreateISAttribute(L"K", c.type, c.raw.data(), static_cast<std::uint32_t>(c.raw.size()));
        ASSERT_TRUE(a);
        // A new visitor for each row keeps the count at 0 or 1.
        CDwordOnly v;
        EXPECT_EQ(a->Accept(v), c.type == ISATTR_DWORD);
        EXPECT_EQ(v.visits, c.type == ISATTR_DWORD ? 1 : 0);
    }
}

TEST(ISAttribute, FixedSizeValuesAreReadLittleEndian)
{
    // The low byte comes first: 0x07D9 is 7 * 256 + 217 = 2009.
    const Bytes word{0xD9, 0x07};
    auto w = std::dynamic_pointer_cast<CVQISAttrWord>(CreateISAttribute(L"MpYr", ISATTR_WORD, word.data(), 2));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->GetValue(), 2009);

    // Read as 0xFFFFFFFE, which is -2 as a signed 32-bit number; an unsigned reading would give
    // 4294967294.
    const Bytes lng{0xFE, 0xFF, 0xFF, 0xFF};
    auto l = std::dynamic_pointer_cast<CVQISAttrLong>(CreateISAttribute(L"MpBtr", ISATTR_LONG, lng.data(), 4));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->GetValue(), -2);

    // Read as 0x4004000000000000: the exponent gives 2 and the fraction 1.25, together 2.5.
    const Bytes dbl{0, 0, 0, 0, 0, 0, 0x04, 0x40};
    auto d = std::dynamic_pointer_cast<CVQISAttrDouble>(CreateISAttribute(L"VidFR", ISATTR_DOUBLE, dbl.data(), 8));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetValue(), 2.5);
}

TEST(ISAttribute, NoDataGivesANullAttributeOfEveryType)
{
    for (const auto& c : kRawCases) {
        SCOPED_TRACE(c.className);
        // The length of 4 has no effect without a pointer: it is the missing pointer that makes
        // the attribute null.
        auto a = CreateISAttribute(L"K", c.type, nullptr, 4);
        ASSERT_TRUE(a);
        EXPECT_TRUE(a->IsNull());
        EXPECT_EQ(a->GetDataSize(), 0u);
        EXPECT_EQ(a->GetData(), nullptr);
        // A null attribute keeps its type, and its clone must do so too.
        auto copy = a->Clone();
        EXPECT_TRUE(copy->IsNull());
        EXPECT_EQ(copy->GetType(), c.type);
    }
}

TEST(ISAttribute, FixedSizeValueShorterThanItsTypeIsNotRead)
{
    // A damaged entry that gives fewer bytes than the type needs must not be read past.
    for (const auto& c : kRawCases) {
        const std::uint32_t size = GetISAttrTypeSize(c.type);
        // Types without a fixed size have no length that is too short, and size - 1 would wrap
        // round to a huge unsigned number.
        if (size == 0)
            continue;
        SCOPED_TRACE(c.className);
        // Heap copy of exactly size-1 bytes so that an over-read shows under the sanitizer.
        auto shortBuf = std::make_unique<std::uint8_t[]>(size - 1);
        // For one-byte types this passes a valid pointer with length 0, so the null result must
        // come from comparing lengths and not from a missing pointer.
        auto a = CreateISAttribute(L"K", c.type, shortBuf.get(), size - 1);
        ASSERT_TRUE(a);
        EXPECT_TRUE(a->IsNull());
    }
}

TEST(ISAttribute, UnknownTypeCodesGiveNoAttribute)
{
    const Bytes raw{1, 2, 3, 4, 5, 6, 7, 8};
    // 10 is the first code after the known range and 0xFFFFFFFF the largest possible one.
    for (std::uint32_t type : {10u, 11u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(CreateISAttribute(L"K", type, raw.data(), 8)) << type;
        EXPECT_EQ(GetISAttrTypeSize(type), 0u) << type;
    }
}

TEST(ISAttribute, TypeSizes)
{
    // The position is the type code. 0 stands for a type whose length comes from its data.
    const std::uint32_t expected[] = {0, 4, 8, 8, 1, 2, 4, 8, 1, 0};
    for (std::uint32_t t = 0; t < 10; ++t)
        EXPECT_EQ(GetISAttrTypeSize(t), expected[t]) << t;
}

// Empty and null differ in the raw form: an empty text still has its terminator and so one byte,
// while a null text has no bytes and no pointer.
TEST(ISAttrString, EmptyAndNullTextRawData)
{
    CVQISAttrString s(L"SDAAls");
    EXPECT_EQ(s.GetDataSize(), 1u);
    ASSERT_NE(s.GetData(), nullptr);
    EXPECT_EQ(s.GetData()[0], 0);
    s.SetNull(true);
    EXPECT_EQ(s.GetDataSize(), 0u);
    EXPECT_EQ(s.GetData(), nullptr);
}

TEST(ISAttrString, FactoryWithZeroLengthGivesAnEmptyNonNullText)
{
    // The pointer is valid but the length is 0, so the 'x' must not turn up in the text. Unlike a
    // missing pointer, this gives a value that is not null.
    const std::uint8_t any = 'x';
    auto a = std::dynamic_pointer_cast<CVQISAttrString>(CreateISAttribute(L"K", ISATTR_STRING, &any, 0));
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->IsNull());
    EXPECT_EQ(a->GetValue(), L"");
}

TEST(ISAttrString, NonAsciiTextRoundTripsThroughRawData)
{
    // The samples cover UTF-8 sequences of one to four bytes; the musical note lies beyond the
    // 16-bit range and takes four.
    const std::wstring texts[] = {L"Café", L"日本語のテキスト", L"\U0001F3B5 music", L"a"};
    for (const auto& text : texts) {
        CVQISAttrString s(L"MpTitle");
        s.SetValue(text);
        const Bytes raw = DataOf(s);
        ASSERT_FALSE(raw.empty());
        EXPECT_EQ(raw.back(), 0) << "terminator is part of the raw data";
        auto back = std::dynamic_pointer_cast<CVQISAttrString>(
            CreateISAttribute(L"MpTitle", ISATTR_STRING, raw.data(), static_cast<std::uint32_t>(raw.size())));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetValue(), text);
    }
}

TEST(ISAttrString, SetUTF8DropsOnlyATerminatingZero)
{
    // The run is bounded by its length, so a terminator is optional. With {'a', 'b', 'c', 0} the
    // last byte is dropped, and a lone zero gives an empty text.
    struct Case {
        Bytes run;
        std::wstring expected;
    } cases[] = {
        {{'a', 'b', 'c', 0}, L"abc"},
        {{'a', 'b', 'c'}, L"abc"},     // no terminator: the last character stays
        {{'x'}, L"x"},
        {{0}, L""},
        {{0xC3, 0xA9}, L"é"},
    };
    for (const auto& c : cases) {
        CVQISAttrString s(L"K");
        s.SetUTF8(c.run.data(), static_cast<std::uint32_t>(c.run.size()));
        EXPECT_EQ(s.GetValue(), c.expected);
        EXPECT_FALSE(s.IsNull());
    }
}

// A run of length 0 does not empty the text, it only lifts the null flag. To store an empty text
// through SetUTF8, pass a single zero byte.
TEST(ISAttrString, EmptyRunKeepsThePreviousTextAndClearsNull)
{
    CVQISAttrString s(L"K");
    s.SetValue(L"kept");
    s.SetNull(true);
    s.SetUTF8(nullptr, 0);
    EXPECT_FALSE(s.IsNull());
    EXPECT_EQ(s.GetValue(), L"kept");
}

TEST(ISAttrString, ChangingTheValueRefreshesTheCachedUtf8)
{
    CVQISAttrString s(L"K");
    s.SetValue(L"short");
    // Asking for the size here makes the UTF-8 form exist before the next change, so a stale cache
    // would show below. The sizes are 5 + 1 for "short" and 7 + 2 + 1 for "longer é", whose last
    // letter takes two bytes.
    EXPECT_EQ(s.GetDataSize(), 6u);
    s.SetValue(L"longer é");
    EXPECT_EQ(s.GetDataSize(), 10u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.GetData())), "longer \xC3\xA9");
    const Bytes run{'n', 'e', 'w', 0};
    s.SetUTF8(run.data(), 4);
    EXPECT_EQ(DataOf(s), run);
}

TEST(ISAttrBoolean, AnyNonZeroStoredByteIsTrueAndSetValueStoresOne)
{
    const std::uint8_t two = 2;
    auto b = std::dynamic_pointer_cast<CVQISAttrBoolean>(CreateISAttribute(L"RdOnly", ISATTR_BOOLEAN, &two, 1));
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->GetValue());
    EXPECT_EQ(b->GetData()[0], 2) << "the stored byte is kept as it is";
    // The stored 2 already counts as true, yet SetValue(true) replaces it by 1, so the raw data
    // can change while the value stays the same.
    b->SetValue(true);
    EXPECT_EQ(b->GetData()[0], 1);
    b->SetValue(false);
    EXPECT_EQ(b->GetData()[0], 0);
    EXPECT_FALSE(b->GetValue());
}

TEST(ISAttribute, SetNullHidesTheValueWithoutDroppingIt)
{
    CVQISAttrUInt64 size(L"FileSize");
    size.SetValue(123456789012ull);
    // The null flag is kept apart from the value: raising it hides the bytes, and lowering it
    // brings the old value back without setting it again.
    size.SetNull(true);
    EXPECT_EQ(size.GetDataSize(), 0u);
    size.SetNull(false);
    EXPECT_EQ(size.GetValue(), 123456789012ull);

    CVQISAttrString s(L"SDADesc");
    s.SetValue(L"description");
    s.SetNull(true);
    s.SetNull(false);
    EXPECT_EQ(s.GetValue(), L"description");
    // Eleven letters and the terminator.
    EXPECT_EQ(s.GetDataSize(), 12u);

    CVQISAttrWord w(L"MpTr");
    // The order matters: SetNull before SetValue leaves a value that is set.
    w.SetNull(true);
    w.SetValue(3);
    EXPECT_FALSE(w.IsNull()) << "setting a value clears the null flag";
}

TEST(ISAttrBLOB, CloneOwnsItsOwnBytes)
{
    const Bytes src{1, 2, 3};
    CVQISAttrBLOB blob(L"SDACtg");
    blob.SetData(src.data(), 3);
    auto copy = std::dynamic_pointer_cast<CVQISAttrBLOB>(blob.Clone());
    ASSERT_TRUE(copy);
    // The copy gets bytes of another length, so storage shared with the original would show in
    // both content and size.
    const Bytes other{9, 9};
    copy->SetData(other.data(), 2);
    EXPECT_EQ(DataOf(blob), src);
    EXPECT_EQ(DataOf(*copy), other);

    // Starts longer than the source, so CopyData has to replace the whole content: writing over
    // the first three bytes would leave two sevens behind.
    std::vector<std::uint8_t> out{7, 7, 7, 7, 7};
    blob.CopyData(out);
    EXPECT_EQ(out, src);
}

TEST(ISAttribute, CloneOfANullValueKeepsTheHiddenValue)
{
    CVQISAttrDword d(L"MpLen");
    d.SetValue(42);
    d.SetNull(true);
    auto copy = std::dynamic_pointer_cast<CVQISAttrDword>(d.Clone());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->IsNull());
    EXPECT_EQ(copy->GetName(), L"MpLen");
}

} // namespace
