/*
 * Pins the byte format of a stored profile and the reader's refusal of damaged streams. Profiles
 * are built in memory or taken from the golden hex text, written by CProfileSerializer to a memory
 * file and read back by CProfileDeserializerImpl. Comparing the rewritten bytes with the first
 * ones shows that nothing is lost or reordered on the way. The refusal tests patch or cut the
 * golden bytes at fixed offsets, so a change to kGolden means working those offsets out again.
 */
#include "scan/profiles/CProfileDeserializerImpl.h"
#include "scan/profiles/CProfileSerializer.h"

#include "core/archive/CVQPropSetImpl.h"
#include "core/files/CVQFileMemImpl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace VQScan;

namespace {

using ProfileBytes = std::vector<BYTE>;

// Two digits make one byte, so "5052" gives 0x50 and 0x52. A last odd digit is dropped, and empty
// text gives no bytes.
ProfileBytes ProfileHex(const std::string& text)
{
    ProfileBytes bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<BYTE>(std::stoul(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

// "Photos", GUID {00112233-4455-6677-8899-AABBCCDDEEFF}, no description; the default list
// SS_CDA (enabled, 2 = 5, 3 = "x") and SS_CRC (disabled, 1 = true); the list of
// ISPDSpaceFS with DrvImg 1.2 (enabled, no options).
const std::string kGolden = "50524F46000133221100554477668899AABBCCDDEEFF0700000050686F746F73"
                            "00010000000000000000000000000100000000020000000700000053535F4344"
                            "4100000101020000000200000013000000050000000300000082000000020000"
                            "0078000700000053535F4352430000010001000000010000000B000000010100"
                            "00000C0000004953504453706163654653000100000007000000447276496D67"
                            "0002010100000000";

// The rewind is needed because writing leaves the position at the end, where a reader would find
// nothing. Empty input skips the write, since data() of an empty vector may be null.
std::shared_ptr<CVQFileI> FileOf(const ProfileBytes& bytes)
{
    auto file = std::make_shared<CVQFileMemImpl>();
    if (!bytes.empty())
        file->Write(bytes.data(), static_cast<DWORD>(bytes.size()), nullptr);
    file->Seek(0, FILE_BEGIN);
    return file;
}

// Rewinds before it reads, so it can be used straight after a write. An empty file gives an empty
// vector without a read.
ProfileBytes ProfileContent(const std::shared_ptr<CVQFileI>& file)
{
    LONGLONG size = 0;
    file->GetSize(size);
    ProfileBytes bytes(static_cast<std::size_t>(size));
    file->Seek(0, FILE_BEGIN);
    DWORD read = 0;
    if (size)
        file->Read(bytes.data(), static_cast<DWORD>(size), &read);
    return bytes;
}

// Uses EXPECT because a fatal assertion needs a function that returns void; after a failure the
// caller still gets whatever was written.
ProfileBytes WriteProfile(const CProfile& profile)
{
    auto file = std::make_shared<CVQFileMemImpl>();
    EXPECT_EQ(CProfileSerializer::Serialize(file, profile), S_OK);
    return ProfileContent(file);
}

TEST(ProfileStream, GoldenStreamReadsBackAndRewritesByteIdentical)
{
    const ProfileBytes golden = ProfileHex(kGolden);
    CProfile profile;
    // The name and the "Old" list are there to be replaced. If Read merged into the profile it is
    // given, the name and space count below would be wrong.
    profile.SetName(L"old");
    profile.AddServiceEntry(L"Old", SServiceEntry{L"Gone", 1, true, nullptr});
    CProfileDeserializerImpl reader;
    ASSERT_EQ(reader.Read(FileOf(golden), profile), S_OK);

    EXPECT_EQ(profile.GetName(), L"Photos");
    EXPECT_EQ(profile.GetDescription(), L"");
    EXPECT_EQ(qbwin::GuidToString(profile.GetGUID()), L"{00112233-4455-6677-8899-AABBCCDDEEFF}");
    EXPECT_FALSE(profile.IsModified());
    ASSERT_EQ(profile.GetServiceCount(), 2u);
    const SServiceEntry& cda = profile.GetServiceAt(0);
    EXPECT_EQ(cda.name, L"SS_CDA");
    EXPECT_EQ(cda.version, 0x0100);
    EXPECT_TRUE(cda.enabled);
    LONG number = 0;
    std::wstring text;
    EXPECT_TRUE(cda.options->GetValueInt(2, number));
    EXPECT_EQ(number, 5);
    EXPECT_TRUE(cda.options->GetValueString(3, text));
    EXPECT_EQ(text, L"x");
    EXPECT_FALSE(profile.GetServiceAt(1).enabled);
    ASSERT_EQ(profile.GetSpaceCount(), 1u);
    EXPECT_EQ(profile.GetSpaceAt(0).name, L"ISPDSpaceFS");
    ASSERT_EQ(profile.GetSpaceAt(0).entries.size(), 1u);
    EXPECT_EQ(profile.GetSpaceAt(0).entries[0].version, 0x0102);

    // The serializer must keep the order of entries and properties and the stored types, or these
    // bytes would differ although each value above read back right.
    EXPECT_EQ(WriteProfile(profile), golden);

    SProfileInfo info;
    ASSERT_TRUE(reader.ReadHeader(FileOf(golden), info));
    EXPECT_EQ(info.name, L"Photos");
    EXPECT_EQ(info.version, 0x0100u);
    EXPECT_EQ(info.guid, profile.GetGUID());
}

TEST(ProfileStream, AnEmptyProfileIsHeaderEmptyStringsAndNoBlocks)
{
    // An empty string still takes 5 bytes, a length of 1 and its terminator, and the default block
    // is written even with no entries. The whole stream is 6 + 16 + 10 + 8 + 9 + 4 = 53 bytes.
    CProfile profile;
    EXPECT_EQ(WriteProfile(profile), ProfileHex("50524F460001" "00000000000000000000000000000000" // signature, version, GUID
                                  "0100000000" "0100000000"                        // name, description
                                  "0000000000000000"                               // reserved
                                  "0100000000" "00000000"                          // default block
                                  "00000000"));                                    // no space blocks
}

TEST(ProfileStream, ABlockWithAnEmptyNameMergesIntoTheDefaultList)
{
    CProfile written;
    written.AddServiceEntry({}, SServiceEntry{L"SS_CRC", 0x0100, false, nullptr});
    written.AddServiceEntry(L"X", SServiceEntry{L"SS_CDA", 0x0100, true, nullptr});
    ProfileBytes bytes = WriteProfile(written);
    // Rename the block "X" to "": its string is the 6 bytes before the last entry
    // (count 2, "X\0"), the entry being name (4 + 7), version, flag and an empty set.
    const std::size_t at = bytes.size() - (4 + 7 + 2 + 1 + 4) - 4 - 6;
    ASSERT_EQ(bytes[at], 2);
    ASSERT_EQ(bytes[at + 4], 'X');
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at) + 6);
    const ProfileBytes empty = ProfileHex("0100000000");
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), empty.begin(), empty.end());

    CProfile read;
    ASSERT_EQ(CProfileDeserializerImpl().Read(FileOf(bytes), read), S_OK);
    EXPECT_EQ(read.GetSpaceCount(), 0u);
    ASSERT_EQ(read.GetServiceCount(), 2u);
    // SS_CDA was read last but comes first, so places in the merged list do not follow the order
    // of the stream.
    EXPECT_EQ(read.GetServiceAt(0).name, L"SS_CDA");
    EXPECT_EQ(read.GetServiceAt(1).name, L"SS_CRC");
}

// The reader takes the file in blocks: profiles that end before, on and past a block's end,
// and fields that straddle one, read back whole and rewrite byte-identical.
TEST(ProfileStream, ProfilesOfEverySizeAroundTheReadBlockReadBackWhole)
{
    for (const std::size_t entries : {std::size_t{1}, std::size_t{60}, std::size_t{61}, std::size_t{62},
                                      std::size_t{200}, std::size_t{700}}) {
        SCOPED_TRACE(entries);
        CProfile written;
        written.SetName(L"Large");
        // Lengths that vary, 0 to 6 here and 0 to 12 for the options below, shift the fields so
        // that different ones fall on a block's edge.
        written.SetDescription(std::wstring(entries % 7, L'd'));
        for (std::size_t i = 0; i < entries; ++i) {
            auto options = std::make_shared<CVQPropSetImpl>();
            options->SetValue(1, PropValue(std::wstring(i % 13, L'o')));
            written.AddServiceEntry(i % 2 ? L"ISPDSpaceFS" : L"",
                                    SServiceEntry{L"SS_" + std::to_wstring(i), 0x0100, i % 3 == 0, options});
        }
        const ProfileBytes bytes = WriteProfile(written);
        CProfile read;
        ASSERT_EQ(CProfileDeserializerImpl().Read(FileOf(bytes), read), S_OK);
        EXPECT_EQ(read.GetName(), L"Large");
        // Even numbers go to the default list, odd ones to ISPDSpaceFS. With 61 entries that is 31
        // and 30, hence the rounding up.
        EXPECT_EQ(read.GetServiceCount(), (entries + 1) / 2);
        EXPECT_EQ(WriteProfile(read), bytes);
        SProfileInfo info;
        ASSERT_TRUE(CProfileDeserializerImpl().ReadHeader(FileOf(bytes), info));
        EXPECT_EQ(info.description, written.GetDescription());
        // Cut one byte short, it is refused.
        const ProfileBytes cut(bytes.begin(), bytes.end() - 1);
        EXPECT_TRUE(FAILED(CProfileDeserializerImpl().Read(FileOf(cut), read)));
    }
}

// Lengths and counts that the bytes left cannot hold, or that pass the caps, are refused
// before they are read; so are streams cut short.
TEST(ProfileStream, OversizedLengthsAndCountsAreRefused)
{
    struct Case {
        const char* what;
        std::size_t offset; // where the 32-bit value is put, or where the stream is cut
        DWORD value;
        bool cut;
        bool headerReads;
    };
    // Offsets into the golden stream: 22 is the name length, after signature, version and GUID (4
    // + 2 + 16); 33 the description length; 51 the default block's entry count; 69 the first
    // entry's property count; 93 the length of "x"; 126 the count of space blocks. At 126 a count
    // of 10 is small but impossible: 38 bytes follow, and a block takes at least 9.
    const Case cases[] = {
        {"name length past the end", 22, 0x7FFFFFFF, false, false},
        {"negative name length", 22, 0xFFFFFFFF, false, false},
        {"description length past the end", 33, 200, false, false},
        {"entry count over the cap", 51, 0x00100000, false, true},
        {"entry count past the bytes left", 51, 1000, false, true},
        {"property count past the end", 69, 0x7FFFFFFF, false, true},
        {"negative property count", 69, 0xFFFFFFFF, false, true},
        {"property string length past the end", 93, 0x7FFFFFFF, false, true},
        {"block count over the cap", 126, 0x7FFFFFFF, false, true},
        {"block count past the bytes left", 126, 10, false, true},
        {"cut inside the first entry", 60, 0, true, true},
        {"cut inside the header", 10, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileBytes bytes = ProfileHex(kGolden);
        // A cut keeps the first offset bytes and ignores value. Otherwise the value goes in lowest
        // byte first, so 1000 becomes E8 03 00 00.
        if (c.cut)
            bytes.resize(c.offset);
        else
            for (std::size_t i = 0; i < 4; ++i)
                bytes[c.offset + i] = static_cast<BYTE>(c.value >> (8 * i));
        CProfile profile;
        EXPECT_TRUE(FAILED(CProfileDeserializerImpl().Read(FileOf(bytes), profile)));
        SProfileInfo info;
        // ReadHeader stops before the entry lists, so damage from offset 51 on makes Read fail but
        // leaves the header readable.
        EXPECT_EQ(CProfileDeserializerImpl().ReadHeader(FileOf(bytes), info), c.headerReads);
    }
}

// The caps count over the whole stream: entries spread over blocks that merge into one list
// cannot make it grow past them.
TEST(ProfileStream, EntriesAreCappedOverTheWholeStream)
{
    CProfile written;
    for (int i = 0; i < 3000; ++i) {
        written.AddServiceEntry({}, SServiceEntry{L"A" + std::to_wstring(i), 1, true, nullptr});
        written.AddServiceEntry(L"X", SServiceEntry{L"B" + std::to_wstring(i), 1, true, nullptr});
    }
    CProfile read;
    // Each list alone has 3000 entries; the 6000 together are what is refused.
    EXPECT_TRUE(FAILED(CProfileDeserializerImpl().Read(FileOf(WriteProfile(written)), read)));
    written.RemoveServiceEntry(L"X", L"B0");
    // With B0 already gone, this removes B1 to B1903. X keeps 1096 entries, and 3000 + 1096 = 4096
    // is still accepted.
    for (int i = 1; i < 3000 - 1096; ++i)
        written.RemoveServiceEntry(L"X", L"B" + std::to_wstring(i));
    EXPECT_EQ(CProfileDeserializerImpl().Read(FileOf(WriteProfile(written)), read), S_OK);
}

} // namespace
