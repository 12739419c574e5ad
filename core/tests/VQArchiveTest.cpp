/*
 * Pins down the byte layout of the archive functions and how they behave on damaged input. The
 * tests write values into an in-memory feed, compare the bytes, and read them back from the same
 * feed; others start from handwritten bytes or have the feed deliver too little. Failures are
 * expected as CVQBadArchiveError from the stream functions, but as a false return from the buffer
 * form, which works on a plain byte block with a code and length header. The feed's read position
 * also shows how much input a reader consumed.
 */
#include "core/archive/CVQPropSetImpl.h"
#include "core/archive/VQArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// A feed over a byte vector. It can be told to deliver fewer bytes than asked per read
// and records the largest request, so tests can see how much a reader asked for at once.
class CMemFeed : public CVQCADataReadI, public CVQCADataWriteI {
public:
    CMemFeed() = default;
    explicit CMemFeed(Bytes data) : bytes(std::move(data)) {}

    // Delivers the smallest of what was asked, what is left and the cap, and reports success as
    // soon as one byte was delivered. With four bytes left, a cap of 3 and a request for 4, it
    // returns true with *read set to 3, so a reader has to compare the count and not just the
    // result.
    bool Read(void* buffer, DWORD count, DWORD* read) override
    {
        // Recorded before any clamping, so it shows what the reader asked for even when far less
        // is available.
        largestRequest = std::max(largestRequest, count);
        const std::size_t left = bytes.size() - pos;
        DWORD n = static_cast<DWORD>(std::min<std::size_t>({count, left, maxPerRead}));
        // An empty vector may give a null data pointer, which memcpy must not receive even for
        // zero bytes.
        if (n > 0)
            std::memcpy(buffer, bytes.data() + pos, n);
        pos += n;
        *read = n;
        return n > 0 || count == 0;
    }
    // Appends at the end and leaves pos alone, so a test can write and then read from the start
    // without rewinding.
    bool Write(const void* buffer, DWORD count) override
    {
        if (failWrites)
            return false;
        const auto* p = static_cast<const BYTE*>(buffer);
        bytes.insert(bytes.end(), p, p + count);
        return true;
    }

    Bytes bytes;
    std::size_t pos = 0;
    std::size_t maxPerRead = SIZE_MAX;
    DWORD largestRequest = 0;
    bool failWrites = false;
};

// True only for a CVQBadArchiveError that carries E_FAIL and no description. Finishing without an
// exception gives false, and any other exception type passes through and fails the test.
template <typename F>
bool ThrowsBadArchive(F&& f)
{
    try {
        f();
    } catch (const CVQBadArchiveError& e) {
        return e.GetCode() == E_FAIL && e.GetDescription().empty();
    }
    return false;
}

TEST(VQArchive, StringBytes)
{
    // A string is stored as a four-byte little-endian count followed by UTF-8 text and a zero
    // byte. The count is in bytes and includes the zero: U+00E9 takes two bytes, so its count is
    // 3.
    struct Case {
        std::wstring text;
        Bytes bytes;
    } cases[] = {
        {L"", {0x01, 0, 0, 0, 0x00}},
        {L"abc", {0x04, 0, 0, 0, 0x61, 0x62, 0x63, 0x00}},
        {L"\u00e9", {0x03, 0, 0, 0, 0xC3, 0xA9, 0x00}},
        // Outside the BMP: one four-byte sequence, never a pair of three-byte halves.
        {L"\U0001F600", {0x05, 0, 0, 0, 0xF0, 0x9F, 0x98, 0x80, 0x00}},
    };
    for (const auto& c : cases) {
        CMemFeed feed;
        WriteStreamString(feed, c.text);
        EXPECT_EQ(feed.bytes, c.bytes);
        // Starts non-empty so that the empty case proves the reader replaces the old text.
        std::wstring back = L"junk";
        ReadStreamString(feed, back);
        EXPECT_EQ(back, c.text);
        // The terminator has to be consumed as well, or the next value in the stream would be read
        // from the wrong place.
        EXPECT_EQ(feed.pos, feed.bytes.size());
    }
}

TEST(VQArchive, StringReadEdgeForms)
{
    // Whatever the text turns out to be, the reader consumes the full stated count. In the second
    // row the text ends after one character, yet 4 count bytes plus 4 text bytes leave the
    // position at 8.
    struct Case {
        Bytes bytes;
        std::wstring text;
        std::size_t consumed;
    } cases[] = {
        {{0, 0, 0, 0, 0x61}, L"", 4},                        // count 0 reads nothing more
        {{0x04, 0, 0, 0, 0x61, 0x00, 0x62, 0x00}, L"a", 8},  // an earlier 0 ends the text
        {{0x01, 0, 0, 0, 0x61}, L"", 5},                     // one character only: empty
        {{0x03, 0, 0, 0, 0x61, 0x62, 0x63}, L"ab", 7},       // missing terminator: last char dropped
    };
    for (const auto& c : cases) {
        CMemFeed feed(c.bytes);
        std::wstring text = L"junk";
        ReadStreamString(feed, text);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(feed.pos, c.consumed);
    }
}

TEST(VQArchive, DamagedStringCountsThrow)
{
    // Negative count.
    CMemFeed negative(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0});
    std::wstring text;
    EXPECT_TRUE(ThrowsBadArchive([&] { ReadStreamString(negative, text); }));

    // 2^31 - 1 bytes promised by a 10-byte feed: fails on the data, and never asks the
    // feed (or the allocator) for anything near the stated size.
    CMemFeed huge(Bytes{0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4, 5, 6});
    EXPECT_TRUE(ThrowsBadArchive([&] { ReadStreamString(huge, text); }));
    // The limit is 1048576 bytes, against a stated count of 2147483647.
    EXPECT_LE(huge.largestRequest, 1u << 20);
}

TEST(VQArchive, LongStringCrossesReadChunks)
{
    std::wstring text(200000, L'x');
    // This character takes three bytes in UTF-8, so the stored count is 199999 + 3 + 1 = 200003,
    // and byte and character positions differ from here on.
    text[123456] = L'\u4e2d';
    CMemFeed feed;
    WriteStreamString(feed, text);
    feed.maxPerRead = 1000;  // a feed that hands out less than asked must fail cleanly...
    std::wstring back;
    EXPECT_TRUE(ThrowsBadArchive([&] { ReadStreamString(feed, back); }));
    // The failed read has already moved the position, so the second attempt has to start again
    // from the count.
    feed.pos = 0;
    feed.maxPerRead = SIZE_MAX; // ...and one that delivers everything reads it whole
    ReadStreamString(feed, back);
    EXPECT_EQ(back, text);
}

TEST(VQArchive, FixedSizeValuesAreLittleEndian)
{
    CMemFeed feed;
    const GUID g = qbwin::MakeGuid(0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16});
    // Each call returns the feed, so the innermost one writes first: AB, then 01 for true, then 34
    // 12. The typed literals select the width and the overload.
    WriteStreamWord(WriteStreamByte(WriteStreamByte(feed, BYTE{0xAB}), true), WORD{0x1234});
    WriteStreamDWord(feed, DWORD{0x89ABCDEF});
    // In two's complement -2 is 0xFFFFFFFE, stored as FE FF FF FF.
    WriteStreamDWord(feed, LONG{-2});
    WriteStreamQWord(feed, ULONGLONG{0x0102030405060708ull});
    WriteStreamGUID(feed, g);
    // The last sixteen bytes are the GUID: its first three fields are each stored low byte first,
    // while the final eight bytes keep their order.
    const Bytes expected{0xAB, 0x01, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89, 0xFE, 0xFF, 0xFF, 0xFF,
                         0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x04, 0x03, 0x02, 0x01,
                         0x06, 0x05, 0x08, 0x07, 9,    10,   11,   12,   13,   14,   15,   16};
    EXPECT_EQ(feed.bytes, expected);

    BYTE b = 0;
    bool flag = false;
    WORD w = 0;
    DWORD dw = 0;
    LONG l = 0;
    ULONGLONG q = 0;
    GUID g2;
    ReadStreamWord(ReadStreamByte(ReadStreamByte(feed, b), flag), w);
    ReadStreamDWord(ReadStreamDWord(feed, dw), l);
    ReadStreamGUID(ReadStreamQWord(feed, q), g2);
    EXPECT_EQ(b, 0xAB);
    EXPECT_TRUE(flag);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(dw, 0x89ABCDEFu);
    EXPECT_EQ(l, -2);
    EXPECT_EQ(q, 0x0102030405060708ull);
    EXPECT_EQ(g2, g);
}

TEST(VQArchive, AnyNonZeroByteReadsTrue)
{
    CMemFeed feed(Bytes{0x00, 0x02, 0xFF});
    // Each flag starts at the opposite of its expected value, so a read that stored nothing would
    // be noticed.
    bool a = true, b = false, c = false;
    ReadStreamByte(ReadStreamByte(ReadStreamByte(feed, a), b), c);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    EXPECT_TRUE(c);
}

TEST(VQArchive, ShortReadsAndFailedWritesThrow)
{
    CMemFeed threeOfFour(Bytes{1, 2, 3, 4});
    // All four bytes exist, but the feed hands over three and still reports success; the reader
    // must treat the short count as a failure.
    threeOfFour.maxPerRead = 3;
    DWORD dw = 0x55;
    EXPECT_TRUE(ThrowsBadArchive([&] { ReadStreamDWord(threeOfFour, dw); }));

    CMemFeed empty;
    ULONGLONG q = 0;
    EXPECT_TRUE(ThrowsBadArchive([&] { ReadStreamQWord(empty, q); }));

    CMemFeed full;
    full.failWrites = true;
    EXPECT_TRUE(ThrowsBadArchive([&] { WriteStreamWord(full, WORD{1}); }));
    EXPECT_TRUE(ThrowsBadArchive([&] { WriteStreamString(full, L"x"); }));
}

TEST(VQArchive, PropSetBytes)
{
    // The layout is an entry count, then for each entry its id, a type tag and the value, with the
    // first three taking four bytes each. A bool value is a single byte, and a string value uses
    // the same counted form as WriteStreamString, so "a" has count 2.
    struct Case {
        PropValue value;
        Bytes bytes;
    } cases[] = {
        {LONG{7}, {0x01, 0, 0, 0, 0x05, 0, 0, 0, 0x13, 0, 0, 0, 0x07, 0, 0, 0}},
        {true, {0x01, 0, 0, 0, 0x05, 0, 0, 0, 0x0B, 0, 0, 0, 0x01}},
        {std::wstring(L"a"), {0x01, 0, 0, 0, 0x05, 0, 0, 0, 0x82, 0, 0, 0, 0x02, 0, 0, 0, 0x61, 0}},
    };
    for (const auto& c : cases) {
        CVQPropSetImpl set;
        set.SetValue(5, c.value);
        CMemFeed feed;
        WritePropSet(feed, set);
        EXPECT_EQ(feed.bytes, c.bytes);

        CVQPropSetImpl back;
        ReadPropSet(feed, back);
        PropValue v;
        ASSERT_TRUE(back.GetValue(5, v));
        EXPECT_EQ(v, c.value);
        // Loading goes through as a change, so a freshly read set counts as modified.
        EXPECT_TRUE(back.IsModified());
    }
}

TEST(VQArchive, PropSetRoundTripKeepsUnrelatedEntries)
{
    CVQPropSetImpl set;
    set.SetValue(1, LONG{-5});
    set.SetValue(2, false);
    set.SetValue(60003, std::wstring(L"Name \U0001F600"));
    CMemFeed feed;
    WritePropSet(feed, set);

    CVQPropSetImpl target;
    // Id 1 is in both sets and must end up as -5; id 42 is only in the target and must survive,
    // because reading merges into the set and does not clear it.
    target.SetValue(1, LONG{99});
    target.SetValue(42, std::wstring(L"kept"));
    ReadPropSet(feed, target);
    std::vector<PropID> ids;
    target.GetIDs(ids);
    // Sorted so that the comparison does not depend on the order in which GetIDs lists them.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<PropID>{1, 2, 42, 60003}));
    PropValue v;
    target.GetValue(1, v);
    EXPECT_EQ(v, PropValue(LONG{-5}));
    target.GetValue(42, v);
    EXPECT_EQ(v, PropValue(std::wstring(L"kept")));
    target.GetValue(60003, v);
    EXPECT_EQ(v, PropValue(std::wstring(L"Name \U0001F600")));
}

TEST(VQArchive, PropSetReadFailures)
{
    // The rows break at different points: a tag the reader does not accept, a LONG with one of its
    // four bytes, and a count of 2 followed by a single entry.
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"unknown tag", {0x01, 0, 0, 0, 0x05, 0, 0, 0, 0x03, 0, 0, 0, 0x07, 0, 0, 0}},
        {"short value", {0x01, 0, 0, 0, 0x05, 0, 0, 0, 0x13, 0, 0, 0, 0x07}},
        {"missing entry", {0x02, 0, 0, 0, 0x05, 0, 0, 0, 0x0B, 0, 0, 0, 0x01}},
    };
    for (const auto& c : cases) {
        CMemFeed feed(c.bytes);
        CVQPropSetImpl set;
        EXPECT_TRUE(ThrowsBadArchive([&] { ReadPropSet(feed, set); })) << c.name;
    }
    // What was read before the failure stays.
    CMemFeed feed(Bytes{0x02, 0, 0, 0, 0x05, 0, 0, 0, 0x0B, 0, 0, 0, 0x01});
    CVQPropSetImpl set;
    EXPECT_TRUE(ThrowsBadArchive([&] { ReadPropSet(feed, set); }));
    bool b = false;
    EXPECT_TRUE(set.GetValueBool(5, b));
    EXPECT_TRUE(b);
}

// The count is taken as signed, so FF FF FF FF is -1 and acts like zero; a string with a negative
// count throws instead. The trailing 9 must stay unread, leaving the position just past the count.
TEST(VQArchive, NonPositivePropSetCountReadsNothingMore)
{
    for (Bytes bytes : {Bytes{0, 0, 0, 0, 9}, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 9}}) {
        CMemFeed feed(bytes);
        CVQPropSetImpl set;
        ReadPropSet(feed, set);
        EXPECT_EQ(feed.pos, 4u);
        EXPECT_FALSE(set.IsModified());
    }
}

// A record holding a list of 64-bit ids under format code 4.
class CIdList : public CVQBufSerializable {
public:
    void GetBufInfo(SBufInfo& info) const override
    {
        info.code = 4;
        info.length = static_cast<DWORD>(ids.size() * 8);
    }
    void SaveToBuf(BYTE* data) const override
    {
        if (!ids.empty())
            std::memcpy(data, ids.data(), ids.size() * 8);
    }
    bool LoadFromBuf(const SBufInfo* info, const BYTE* data) override
    {
        // Counted before the checks, so a test can tell a refusal by this record from one made
        // before the record was called.
        ++loads;
        if (info->code != 4 || info->length % 8 != 0)
            return false;
        sawNullData = data == nullptr;
        ids.resize(info->length / 8);
        if (data)
            std::memcpy(ids.data(), data, info->length);
        return true;
    }
    std::vector<ULONGLONG> ids;
    int loads = 0;
    bool sawNullData = false;
};

TEST(VQArchive, BufferFormRoundTrip)
{
    CIdList rec;
    rec.ids = {1, 0x1122334455667788ull};
    std::vector<BYTE> buf;
    std::size_t size = 0;
    SaveBufSerializable(rec, buf, size);
    // Eight header bytes plus two ids of eight bytes each.
    ASSERT_EQ(size, 24u);
    ASSERT_EQ(buf.size(), 24u);
    EXPECT_EQ(Bytes(buf.begin(), buf.begin() + 8), (Bytes{4, 0, 0, 0, 16, 0, 0, 0}));
    // The second id begins at offset 8 + 8 = 16, and its lowest byte comes first; the record
    // copies memory as it is, so this expects a little-endian host.
    EXPECT_EQ(buf[16], 0x88);

    CIdList back;
    EXPECT_TRUE(LoadBufSerializable(back, buf.data(), size));
    EXPECT_EQ(back.ids, rec.ids);

    // An empty record: header only, and the record gets no data address.
    CIdList empty;
    SaveBufSerializable(empty, buf, size);
    EXPECT_EQ(size, 8u);
    CIdList emptyBack;
    // Filled beforehand to show that loading an empty record clears old ids.
    emptyBack.ids = {9};
    EXPECT_TRUE(LoadBufSerializable(emptyBack, buf.data(), size));
    EXPECT_TRUE(emptyBack.sawNullData);
    EXPECT_TRUE(emptyBack.ids.empty());
}

TEST(VQArchive, BufferFormRefusals)
{
    const Bytes sevenBytes{4, 0, 0, 0, 0, 0, 0};
    const Bytes pastEnd{4, 0, 0, 0, 16, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};     // states 16, holds 8
    // In 32 bits 0xFFFFFFF8 + 8 is 0, which would pass a comparison with the buffer size; the
    // stated length has to be held against the bytes after the header.
    const Bytes hugeLength{4, 0, 0, 0, 0xF8, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4}; // wraps if added to 8
    for (const Bytes& b : {sevenBytes, pastEnd, hugeLength}) {
        CIdList rec;
        EXPECT_FALSE(LoadBufSerializable(rec, b.data(), b.size()));
        // The header alone rules these out, so the record must not see the data at all.
        EXPECT_EQ(rec.loads, 0);
    }
    // A foreign format code is the record's own refusal.
    const Bytes foreign{31, 0, 0, 0, 0, 0, 0, 0};
    CIdList rec;
    EXPECT_FALSE(LoadBufSerializable(rec, foreign.data(), foreign.size()));
    EXPECT_EQ(rec.loads, 1);
}

} // namespace
