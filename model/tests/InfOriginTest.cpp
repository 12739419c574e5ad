/*
 * Checks how the origin of a scanned volume is stored, rebuilt, compared and looked up. Origins
 * are turned into byte records and back through a shared factory, which needs its classes
 * registered before the first load. Further tests compare origins by selected parts, keep one list
 * entry per volume, and make origins from paths with the help of a test volume service. The last
 * one lets an item find its origin through its ancestors, also when the stored record or the
 * parent chain is damaged.
 */
#include "model/origins/CInfOriginsCol.h"
#include "model/origins/CVQInfOriginCDAImpl.h"
#include "model/origins/CVQInfOriginFSImpl.h"
#include "model/origins/CVQInfOriginFactory.h"
#include "model/origins/CVQInfOriginWNetImpl.h"
#include "model/origins/ISInfoOrigin.h"
#include "model/origins/InfOriginHelpers.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/model/CISTreeTestBuilder.h"
#include "testsupport/model/CVolumeServiceTestDouble.h"

#include "core/archive/VQArchive.h"
#include "core/errors/VQError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Cuts the buffer to the length that the save reports in size, so a comparison sees the record and
// nothing after it.
Bytes Record(const CVQInfOriginI& origin)
{
    std::vector<BYTE> buffer;
    std::size_t size = 0;
    SaveBufSerializable(origin, buffer, size);
    buffer.resize(size);
    return buffer;
}

// Builds the stored form of a text by hand, low byte first and closed by one zero unit, so that
// expected bytes do not come from the code under test. "C:\" gives 43 00 3A 00 5C 00 00 00.
Bytes Utf16z(const std::u16string& text)
{
    Bytes out;
    for (char16_t c : text) {
        out.push_back(static_cast<std::uint8_t>(c & 0xFF));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    out.insert(out.end(), {0, 0});
    return out;
}

class InfOriginTest : public ::testing::Test {
protected:
    // The factory is one shared instance that picks a class by kind, so the classes are registered
    // once, before the first test of the suite asks for one.
    static void SetUpTestSuite() { RegisterInfOriginFactories(); }

    HRESULT FromBytes(const Bytes& bytes, CVQInfOriginPtr& origin)
    {
        return CVQInfOriginFactory::Instance().CreateFromBuffer(bytes.data(), bytes.size(), origin);
    }
};

// Expected bytes are written out here so that a mistake shared by saving and loading cannot cancel
// itself out. Kind, data length, serial and drive kind take four little-endian bytes each; root
// and label follow as zero-ended UTF-16.
TEST_F(InfOriginTest, RecordBytesFollowTheStoredLayout)
{
    const CVQInfOriginFSImpl origin(0x1A2B3C4D, 3, L"C:\\", L"Data");
    // 0x15 is kind 21 and 0x1A is the data length 26, which leaves out the 8-byte header: 4 for
    // the serial, 4 for the drive kind, 8 for "C:\" and 10 for "Data". With the header that makes
    // 34 bytes.
    Bytes expected = {0x15, 0, 0, 0, 0x1A, 0, 0, 0, 0x4D, 0x3C, 0x2B, 0x1A, 0x03, 0, 0, 0};
    for (const Bytes& text : {Utf16z(u"C:\\"), Utf16z(u"Data")})
        expected.insert(expected.end(), text.begin(), text.end());
    ASSERT_EQ(expected.size(), 34u);
    EXPECT_EQ(Record(origin), expected);

    CVQInfOriginPtr loaded;
    ASSERT_EQ(FromBytes(expected, loaded), S_OK);
    EXPECT_EQ(loaded->GetKind(), kInfOriginFS);
    EXPECT_EQ(loaded->GetSerialText(), L"1A2B-3C4D");
    EXPECT_EQ(loaded->GetDriveKind(), 3u);
    EXPECT_EQ(loaded->GetRootPath(), L"C:\\");
    EXPECT_EQ(loaded->GetLabel(), L"Data");

    // Texts are counted in UTF-16 units: a character beyond the BMP takes two.
    const CVQInfOriginFSImpl astral(1, 3, L"/mnt/\U0001F4BF/", L"");
    // The root has 8 units: five for "/mnt/", two for the surrogate pair and one for the last
    // slash. With its terminator it takes 18 bytes, so the data is 8 + 18 + 2 = 28 bytes long;
    // counting characters would give 26.
    SBufInfo info;
    astral.GetBufInfo(info);
    EXPECT_EQ(info.length, 8u + 2 * (8 + 1) + 2);
    ASSERT_EQ(FromBytes(Record(astral), loaded), S_OK);
    EXPECT_EQ(loaded->GetRootPath(), L"/mnt/\U0001F4BF/");
}

// Short serials are filled up with zeros on the left, so 0xABCD counts as 0000ABCD and reads
// 0000-ABCD.
TEST_F(InfOriginTest, SerialTextIsTwoGroupsOfFourUpperCaseDigits)
{
    const struct {
        DWORD serial;
        const wchar_t* text;
    } cases[] = {{0xABCD, L"0000-ABCD"}, {0xFFFFFFFF, L"FFFF-FFFF"}, {0, L"0000-0000"}, {0x12345678, L"1234-5678"}};
    for (const auto& c : cases)
        EXPECT_EQ(CVQInfOriginFSImpl(c.serial, 3, L"E:\\", L"").GetSerialText(), c.text);
}

// An empty label still takes its terminator, which keeps the end of the record findable: 8 bytes
// of numbers, 8 for "E:\" and 2 for the label give 18.
TEST_F(InfOriginTest, AnEmptyLabelIsOneZeroUnit)
{
    SBufInfo info;
    CVQInfOriginFSImpl(7, 5, L"E:\\", L"").GetBufInfo(info);
    EXPECT_EQ(info.code, kInfOriginFS);
    EXPECT_EQ(info.length, 18u);
}

// The three classes share one data layout, so changing the first byte of a record is enough to
// load it as another class. Drive kind 5 in the data stays the same and has no say in the choice.
TEST_F(InfOriginTest, TheKindAloneChoosesTheClass)
{
    Bytes bytes = Record(CVQInfOriginFSImpl(0x0102, 5, L"E:\\", L"DISC"));
    const struct {
        std::uint8_t kind;
        LONG expected;
        // Whether GetRootName gives a name: the network class returns false for the same "E:\"
        // that the other two accept.
        bool rootName;
    } cases[] = {{21, kInfOriginFS, true}, {22, kInfOriginWNet, false}, {23, kInfOriginCDA, true}};
    for (const auto& c : cases) {
        bytes[0] = c.kind;
        CVQInfOriginPtr origin;
        ASSERT_EQ(FromBytes(bytes, origin), S_OK);
        EXPECT_EQ(origin->GetKind(), c.expected);
        EXPECT_EQ(origin->GetLabel(), L"DISC");
        std::wstring name;
        EXPECT_EQ(origin->GetRootName(name), c.rootName);
    }
}

// The valid record has an 8-byte header and 28 bytes of data. Each case spoils it in one way, and
// the load must then return E_FAIL and leave the pointer null.
TEST_F(InfOriginTest, DamagedRecordsAreRefusedWithoutReadingPastThem)
{
    const Bytes good = Record(CVQInfOriginFSImpl(1, 3, L"E:\\", L"LABEL"));
    // Takes the record by value, so good stays whole, and makes the stored length match the cut.
    // The case then fails for what its data lacks and not for a length beyond the buffer. Only the
    // low length byte is written, which is enough up to 255.
    auto withLength = [](Bytes b, std::size_t dataLength) {
        b.resize(8 + dataLength);
        b[4] = static_cast<std::uint8_t>(dataLength);
        return b;
    };
    Bytes kind99 = good;
    kind99[0] = 99;
    Bytes unterminatedLabel = good;
    // The last two bytes are the label's zero unit, low byte first. With 'X' in the low one the
    // unit is 0x0058, and the label runs to the end of the data.
    unterminatedLabel[unterminatedLabel.size() - 2] = 'X';
    Bytes noLabel = withLength(good, 8 + 8); // "E:\" and its terminator only
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"seven bytes", Bytes(good.begin(), good.begin() + 7)},
        {"header only", withLength(good, 0)},
        {"shorter than serial and kind", withLength(good, 6)},
        {"unknown kind", kind99},
        {"label not terminated", unterminatedLabel},
        {"no label", noLabel},
        {"length beyond the buffer", Bytes(good.begin(), good.end() - 2)},
        {"root not terminated", withLength(good, 8 + 4)},
    };
    for (const auto& c : cases) {
        CVQInfOriginPtr origin;
        EXPECT_EQ(FromBytes(c.bytes, origin), E_FAIL) << c.what;
        EXPECT_EQ(origin, nullptr) << c.what;
    }
    // A foreign kind is refused by the class itself.
    CVQInfOriginWNetImpl wnet;
    // The data is well formed and only the code is foreign. The length leaves out the header, so
    // the data pointer skips the same 8 bytes.
    SBufInfo info{kInfOriginFS, static_cast<DWORD>(good.size() - 8)};
    EXPECT_FALSE(wnet.LoadFromBuf(&info, good.data() + 8));
}

// Flag 1 selects the serial, 2 the label, 4 the drive kind and 8 the drive part of the root; parts
// not selected may differ. Under flag 4 the kinds 0x10004, 0x10006 and 5 count as the same, while
// 2 and 3 do not.
TEST_F(InfOriginTest, ComparisonTestsOnlyTheSelectedParts)
{
    const CVQInfOriginFSImpl cdr(0xABCD, 0x10004, L"E:\\", L"Photos");       // CD-R
    const CVQInfOriginFSImpl dvdrom(0xABCD, 0x10006, L"F:\\", L"PHOTOS");    // DVD-ROM
    const CVQInfOriginFSImpl cdromType(0xABCD, 5, L"e:\\Other", L"photos"); // the CD-ROM type
    const CVQInfOriginFSImpl removable(0xABCD, 2, L"C:\\Data", L"Photos");
    const CVQInfOriginFSImpl fixed(0xABCD, 3, L"c:\\Other", L"Photos");
    const CVQInfOriginFSImpl otherSerial(0xABCE, 0x10004, L"E:\\", L"Photos");
    // Volumes whose serial could not be read: one in two places, the same one again.
    const CVQInfOriginFSImpl unreadA(0, 3, L"G:\\", L"");
    const CVQInfOriginFSImpl unreadB(0, 3, L"H:\\Data", L"");
    const CVQInfOriginFSImpl unreadAAgain(0, 3, L"g:\\Other", L"");
    // Drive kind 4 is the exception to the rule for unread serials: two shares with serial 0 and
    // different roots stay equal, whichever of the two classes holds them.
    const CVQInfOriginWNetImpl shareA(0, 4, L"\\\\srv\\a\\", L"");
    const CVQInfOriginFSImpl remoteA(0, 4, L"\\\\srv\\a\\", L"");
    const CVQInfOriginFSImpl remoteB(0, 4, L"\\\\srv\\b\\", L"");
    const CVQInfOriginWNetImpl shareB(0, 4, L"\\\\srv\\b\\", L"");
    // Two serials of 0 do not prove one volume, so under flag 1 the drive decides too: G: and H:
    // differ, G: and g: match. Without flag 1 the same G: and H: are equal. The table holds
    // references, so the origins above must outlive it.
    const struct {
        const CVQInfOriginI& a;
        const CVQInfOriginI& b;
        DWORD flags;
        bool equal;
    } cases[] = {
        {cdr, dvdrom, 1 | 2 | 4, true},   // both optical, labels ignoring case
        {cdr, cdromType, 4, true},
        {cdr, dvdrom, 8, false},          // E: and F:
        {cdr, cdromType, 8, true},        // only the drive part of the root
        {removable, fixed, 4, false},
        {removable, fixed, 8, true},      // C:\Data and c:\Other
        {removable, fixed, 1 | 2 | 8, true},
        {cdr, otherSerial, 1, false},
        {cdr, otherSerial, 2 | 4 | 8, true},
        {cdr, removable, 0, true},
        {unreadA, unreadB, 1 | 2 | 4, false},
        {unreadA, unreadB, 1, false},
        {unreadA, unreadB, 2 | 4, true},
        {unreadA, unreadAAgain, 1 | 2 | 4, true},
        {shareA, shareB, 1 | 2 | 4, true}, // network origins keep their own rules
        {remoteA, remoteB, 1 | 2 | 4, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompareInfOrigins(c.a, c.b, c.flags), c.equal)
            << c.a.GetRootPath().size() << " flags " << c.flags;
}

// The list stores a copy at the drive root, not the object it is given. "C:\Data" and "C:\Other"
// both come down to "C:\" with the same serial and label, so the first call adds an entry and
// returns true, and the second finds it and returns false.
TEST_F(InfOriginTest, DistinctOriginsShareOneEntryPerVolume)
{
    CInfOriginsCol list(15);
    auto data = std::make_shared<CVQInfOriginFSImpl>(0x1111, 3, L"C:\\Data", L"SYS");
    auto other = std::make_shared<CVQInfOriginFSImpl>(0x1111, 3, L"C:\\Other", L"SYS");
    auto second = std::make_shared<CVQInfOriginFSImpl>(0x2222, 3, L"D:\\", L"BACKUP");

    CVQInfOriginPtr entry;
    ASSERT_TRUE(list.FindOrAdd(data, &entry));
    EXPECT_EQ(entry->GetRootPath(), L"C:\\");
    const CVQInfOriginPtr first = entry;
    // The entry is handed out on a find as well as on an add, here the very object stored by the
    // first call.
    EXPECT_FALSE(list.FindOrAdd(other, &entry));
    EXPECT_EQ(entry, first);
    EXPECT_TRUE(list.FindOrAdd(second, &entry));
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetAt(1), entry);

    // A network origin has no copy at a drive root.
    EXPECT_THROW(list.FindOrAdd(std::make_shared<CVQInfOriginWNetImpl>(9, 4, L"\\\\srv\\share\\", L"")), CVQError);
}

// A share path gives the name of the share alone, while a drive root or a mount path comes back
// unchanged.
TEST_F(InfOriginTest, RootNamesAndDriveRootCopies)
{
    std::wstring name;
    ASSERT_TRUE(CVQInfOriginFSImpl(1, 4, L"\\\\server\\share\\", L"").GetRootName(name));
    EXPECT_EQ(name, L"share");
    ASSERT_TRUE(CVQInfOriginFSImpl(1, 5, L"E:\\", L"").GetRootName(name));
    EXPECT_EQ(name, L"E:\\");
    ASSERT_TRUE(CVQInfOriginFSImpl(1, 5, L"/media/user/DISC/", L"").GetRootName(name));
    EXPECT_EQ(name, L"/media/user/DISC/");

    CVQInfOriginPtr clone;
    // The copy changes class: it has the file-system kind, its root is cut to the drive, and the
    // serial is kept.
    ASSERT_TRUE(CVQInfOriginCDAImpl(7, 0x10001, L"E:\\Audio", L"CD").CloneAtDriveRoot(clone));
    EXPECT_EQ(clone->GetKind(), kInfOriginFS);
    EXPECT_EQ(clone->GetRootPath(), L"E:\\");
    EXPECT_EQ(clone->GetSerialText(), L"0000-0007");
}

// The root of an origin made from a path is the drive and the first folder below it, so
// disc/Data/Photos gives disc/Data. A path that is the drive itself is kept as given.
TEST_F(InfOriginTest, OriginOfAPathIsTheVolumeInItsDrive)
{
    ScopedTempDir dir;
    dir.Write("disc/Data/Photos/a.jpg", "x");
    CVolumeServiceTestDouble drives;
    // CreateInfOriginForPath is not handed the service, so the drive must be set before the call.
    // Of its two kinds the file-system origin takes 0x10004 and the network origin takes 5.
    drives.SetDrive({dir.WPath("disc"), L"HOLIDAY", 0xABCD, 0x10004, 5});

    CVQInfOriginPtr origin;
    ASSERT_EQ(CreateInfOriginForPath(dir.WPath("disc/Data/Photos"), origin), S_OK);
    EXPECT_EQ(origin->GetKind(), kInfOriginFS);
    EXPECT_EQ(origin->GetRootPath(), dir.WPath("disc/Data"));
    EXPECT_EQ(origin->GetLabel(), L"HOLIDAY");
    EXPECT_EQ(origin->GetSerialText(), L"0000-ABCD");
    EXPECT_EQ(origin->GetDriveKind(), 0x10004u);
    ASSERT_EQ(CreateInfOriginForPath(dir.WPath("disc") + L"/", origin), S_OK);
    EXPECT_EQ(origin->GetRootPath(), dir.WPath("disc") + L"/");

    // The audio-CD and network kinds, by kind.
    ASSERT_EQ(CVQInfOriginFactory::Instance().CreateForPath(kInfOriginWNet, dir.WPath("disc/Data"), origin), S_OK);
    EXPECT_EQ(origin->GetDriveKind(), 5u);

    // No media, an unreadable volume, a path on no drive: no origin.
    drives.SetDrive({dir.WPath("disc"), L"HOLIDAY", 0xABCD, 0x10004, 5, false});
    // The pointer still holds the origin of an earlier call, so from here on the return code alone
    // is checked.
    EXPECT_EQ(CreateInfOriginForPath(dir.WPath("disc/Data"), origin), E_FAIL);
    drives.SetDrive({dir.WPath("disc"), L"HOLIDAY", 0xABCD, 0x10004, 5, true, false});
    EXPECT_EQ(CreateInfOriginForPath(dir.WPath("disc/Data"), origin), E_FAIL);
    EXPECT_EQ(CreateInfOriginForPath(L"/nowhere/at/all", origin), E_FAIL);
    EXPECT_EQ(CVQInfOriginFactory::Instance().CreateForPath(77, dir.WPath("disc/Data"), origin), E_FAIL);
}

// The search climbs from the item by parent ids to the nearest item with an origin of its own,
// here from b.txt over A to disc. HasISInfoOrigin looks at the given item alone and is false for
// the file.
TEST_F(InfOriginTest, AnItemFindsTheOriginOfItsScan)
{
    CISTreeTestBuilder tree;
    auto root = tree.Add(0, L"");
    auto disc = tree.Add(root->GetID(), L"");
    tree.SetOrigin(disc, CVQInfOriginFSImpl(0xABCD, 5, L"E:\\", L"DISC"));
    auto file = tree.AddChain(disc->GetID(), {L"A", L"b.txt"});

    CVQISPtr owner;
    ASSERT_TRUE(FindISInfoOriginOwner(file, owner));
    EXPECT_EQ(owner, disc);
    EXPECT_TRUE(HasISInfoOrigin(disc));
    EXPECT_FALSE(HasISInfoOrigin(file));
    CVQInfOriginPtr origin;
    ASSERT_TRUE(GetISInfoOrigin(file, origin));
    EXPECT_EQ(origin->GetLabel(), L"DISC");

    EXPECT_FALSE(GetISInfoOrigin(root, origin));
    // Kind 21 with a data length of 2, less than the 8 bytes that serial and drive kind need. The
    // record cannot be loaded, so the lookup from the file fails too.
    tree.SetOriginBytes(disc, {21, 0, 0, 0, 2, 0, 0, 0, 1, 2});
    EXPECT_FALSE(GetISInfoOrigin(file, origin));

    // A damaged catalogue whose parent ids go round: no origin, no endless walk.
    auto loopA = tree.Add(0, L"x");
    auto loopB = tree.Add(loopA->GetID(), L"y");
    // The parents now run from loopB to loopA and back to loopB with no origin on the way, so
    // reaching the top cannot be what ends the climb.
    loopA->SetParentID(loopB->GetID());
    EXPECT_FALSE(FindISInfoOriginOwner(loopB, owner));
}

} // namespace
