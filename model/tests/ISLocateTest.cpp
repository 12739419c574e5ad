/*
 * Tests how a catalogued file is found again on the drives present now, and how it is opened from
 * there. Folders in a temporary directory play the mount points, and a volume service double
 * reports which disc, serial, label and drive kind sits in each. PutDisc sets up both sides, the
 * reported drive and the real file, and Located returns the path found or a marker text. The tests
 * vary serial, label, kind and stored root one after another to show which of them decide a match.
 */
#include "model/access/CAccessorFactory.h"
#include "model/access/CStrProcSubstDiscPathImpl.h"
#include "model/access/CVQStrProcNullImpl.h"
#include "model/access/ISLocate.h"
#include "model/origins/CVQInfOriginFSImpl.h"
#include "model/origins/CVQInfOriginFactory.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/model/CAccessorTestDouble.h"
#include "testsupport/model/CISTreeTestBuilder.h"
#include "testsupport/model/CVolumeServiceTestDouble.h"

#include "core/files/CVQFileI.h"

#include <gtest/gtest.h>

namespace {

constexpr DWORD kSerial = 0x1234ABCD;
constexpr DWORD kCdr = 0x10004;
constexpr DWORD kDvdWriter = 0x10007;
constexpr DWORD kCdromDrive = 0x10003;

// Three mount points in a temporary folder: the disc was scanned at m1 and the test puts
// discs into the drives as it needs.
class ISLocateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterInfOriginFactories();
        RegisterTestAccessors();
    }

    // The stored root m1 is both the place where the disc was scanned and a real folder. The disc
    // item has an empty path part, so the paths below it are built from the root in its origin.
    void SetUp() override
    {
        for (const char* m : {"m1", "m2", "net"})
            std::filesystem::create_directories(dir.Path() / m);
        m1 = dir.WPath("m1") + L"/";
        m2 = dir.WPath("m2") + L"/";
        net = dir.WPath("net") + L"/";
        disc = tree.Add(root->GetID(), L"", VQAcc::kAccFS);
        tree.SetOrigin(disc, CVQInfOriginFSImpl(kSerial, kCdr, m1, L"PHOTOS"));
        file = tree.Add(tree.AddChain(disc->GetID(), {L"2024", L"June"})->GetID(), L"beach.jpg");
    }

    // Puts a disc into a drive: the double learns about the volume, and unless withFile is false
    // the file is written below the mount point. The parameter root hides the fixture's catalog
    // item of the same name.
    void PutDisc(const std::wstring& root, DWORD serial, const std::wstring& label, DWORD driveKind = kCdr,
                 bool withFile = true)
    {
        drives.SetDrive({root, label, serial, driveKind, CVQVolumeServiceI::kDriveCdrom});
        // Cuts the temporary folder and its slash off the mount point: with a temporary folder
        // /tmp/x, /tmp/x/m2/ becomes m2/. The root must therefore lie below that folder and end
        // with a slash.
        if (withFile)
            dir.Write(qbwin::WideToUtf8(root.substr(dir.WPath().size() + 1)) + "2024/June/beach.jpg", "sand");
    }

    // The boolean answer is dropped; the marker survives because a failed search leaves the path
    // as it was.
    std::wstring Located()
    {
        std::wstring path = L"<none>";
        LocateISFile(file, &path);
        return path;
    }

    ScopedTempDir dir;
    CVolumeServiceTestDouble drives;
    CISTreeTestBuilder tree;
    CVQISImplExPtr root = tree.Add(0, L"Catalog", VQAcc::kAccVirt);
    CVQISImplExPtr disc, file;
    std::wstring m1, m2, net;
};

TEST_F(ISLocateTest, TheDiscIsFoundWhereItWasScanned)
{
    PutDisc(m1, kSerial, L"PHOTOS");
    EXPECT_EQ(Located(), m1 + L"2024/June/beach.jpg");
}

TEST_F(ISLocateTest, ADiscCataloguedAtOneMountPointIsFoundAtAnother)
{
    drives.SetDrive({m1, L"", 0, kCdr, CVQVolumeServiceI::kDriveCdrom, false}); // empty drive
    PutDisc(m2, kSerial, L"PHOTOS");
    EXPECT_EQ(Located(), m2 + L"2024/June/beach.jpg");

    // Opening the file reads it from there: the accessor maps every stored path of the
    // disc onto the drive that holds it now.
    OpenedPaths().clear();
    VQAcc::CAccessorPtr accessor;
    std::shared_ptr<CVQFileI> f;
    ASSERT_EQ(OpenISFile(file, accessor, f), S_OK);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(OpenedPaths().size(), 1u);
    EXPECT_EQ(OpenedPaths()[0], m2 + L"2024/June/beach.jpg");
    char buffer[8] = {};
    DWORD read = 0;
    ASSERT_EQ(f->Read(buffer, sizeof buffer, &read), S_OK);
    EXPECT_EQ(std::string(buffer, read), "sand");
}

TEST_F(ISLocateTest, AnotherDiscWithTheSamePathIsNotTheCataloguedOne)
{
    // Label, drive kind and file path all agree, and the serials alone differ. That must be enough
    // to refuse both discs, for locating and for opening.
    PutDisc(m1, kSerial + 1, L"PHOTOS");
    PutDisc(m2, kSerial + 2, L"PHOTOS");
    EXPECT_EQ(Located(), L"<none>");
    VQAcc::CAccessorPtr accessor;
    std::shared_ptr<CVQFileI> f;
    EXPECT_EQ(OpenISFile(file, accessor, f), E_FAIL);
}

TEST_F(ISLocateTest, ARelabelledDiscIsStillFoundBySerialAndKind)
{
    PutDisc(m1, kSerial, L"RENAMED");
    // The direct check refuses the file because of the changed label, although serial and kind
    // agree. Locating still succeeds, so that check must not be its last word.
    EXPECT_FALSE(IsFileOnOriginMedium(CVQInfOriginFSImpl(kSerial, kCdr, m1, L"PHOTOS"), m1 + L"2024/June/beach.jpg"));
    EXPECT_EQ(Located(), m1 + L"2024/June/beach.jpg");
}

TEST_F(ISLocateTest, ADiscFromAWriterIsSearchedInAPlainCdromDrive)
{
    // The origin names a different drive kind from the one the disc sits in now. Serial and label
    // agree, and the two kinds must count as compatible.
    tree.SetOrigin(disc, CVQInfOriginFSImpl(kSerial, kDvdWriter, m1, L"PHOTOS"));
    PutDisc(m2, kSerial, L"PHOTOS", kCdromDrive);
    EXPECT_EQ(Located(), m2 + L"2024/June/beach.jpg");
}

TEST_F(ISLocateTest, ACatalogueMadeOnWindowsFindsItsDiscAtAMountPoint)
{
    // The stored root is now in Windows form and names no place on this system, so the file has to
    // be found through the disc's data.
    tree.SetOrigin(disc, CVQInfOriginFSImpl(kSerial, kCdr, L"E:\\", L"PHOTOS"));
    PutDisc(m2, kSerial, L"PHOTOS");
    EXPECT_EQ(Located(), m2 + L"2024/June/beach.jpg");

    // Scanned from a folder of the disc.
    tree.SetOrigin(disc, CVQInfOriginFSImpl(kSerial, kCdr, L"E:\\2024", L"PHOTOS"));
    auto june = tree.Add(disc->GetID(), L"June");
    auto beach = tree.Add(june->GetID(), L"beach.jpg");
    std::wstring path;
    ASSERT_TRUE(LocateISFile(beach, &path));
    EXPECT_EQ(path, m2 + L"2024/June/beach.jpg");
}

TEST_F(ISLocateTest, ADeletedFileIsNotFound)
{
    // The right disc is in the drive but the file was not written, so a matching volume alone is
    // not enough: the file itself has to exist.
    PutDisc(m1, kSerial, L"PHOTOS", kCdr, false);
    EXPECT_EQ(Located(), L"<none>");
}

TEST_F(ISLocateTest, APathPartLeadingOutOfTheDiscIsRefused)
{
    PutDisc(m1, kSerial, L"PHOTOS");
    // The file really exists one level above the mount point, so a missing file cannot be the
    // reason for the refusal; the ".." path part is.
    dir.Write("secret.txt", "x");
    auto escape = tree.Add(disc->GetID(), L"..");
    auto secret = tree.Add(escape->GetID(), L"secret.txt");
    std::wstring path;
    EXPECT_FALSE(LocateISFile(secret, &path));
    VQAcc::CAccessorPtr accessor;
    std::shared_ptr<CVQFileI> f;
    EXPECT_EQ(OpenISFile(secret, accessor, f), E_FAIL);
}

TEST_F(ISLocateTest, NetworkDrivesAreNotProbedForADisc)
{
    // The share has the same label and serial as the disc, so reading it could yield a match. The
    // read count of 0 shows that it is passed over without being asked.
    drives.SetDrive({net, L"SHARE", kSerial, 4, CVQVolumeServiceI::kDriveRemote});
    PutDisc(m2, kSerial, L"PHOTOS");
    std::wstring found;
    ASSERT_TRUE(FindFileOnOtherDrives(CVQInfOriginFSImpl(kSerial, kCdr, m1, L"PHOTOS"), m1 + L"2024/June/beach.jpg",
                                      1, found));
    EXPECT_EQ(found, m2 + L"2024/June/beach.jpg");
    EXPECT_EQ(drives.volumeReads[net], 0);

    // A share is looked for among the network drives.
    dir.Write("net/docs/a.txt", "a");
    // For an origin of a network kind, the part behind the stored root, docs/a.txt, is appended to
    // the root of the network drive.
    ASSERT_TRUE(FindFileOnOtherDrives(CVQInfOriginFSImpl(kSerial, 4, L"/old/share/", L"SHARE"), L"/old/share/docs/a.txt",
                                      5, found));
    EXPECT_EQ(found, net + L"docs/a.txt");
}

TEST_F(ISLocateTest, ArchiveMembersAreNeverLocated)
{
    PutDisc(m1, kSerial, L"PHOTOS");
    // The archive file lies on a disc that is present, yet its member has no path of its own on a
    // drive. Locating and opening both have to fail.
    auto member = tree.Add(file->GetID(), L"inner.txt", VQAcc::kAcc7Z);
    EXPECT_FALSE(LocateISFile(member));
    VQAcc::CAccessorPtr accessor;
    std::shared_ptr<CVQFileI> f;
    EXPECT_EQ(OpenISFile(member, accessor, f), E_FAIL);
}

TEST_F(ISLocateTest, StorageBindingGivesDiskPaths)
{
    PutDisc(m1, kSerial, L"PHOTOS");
    VQAcc::CAccessorPtr accessor;
    std::wstring diskPath;
    // The result is a pair: the accessor for the storage and the path on disk. For the disc entry
    // below, that path is the stored root itself with its closing slash.
    ASSERT_EQ(BindISToFSWithProcessor(file, std::make_shared<CVQStrProcNullImpl>(), accessor, diskPath), S_OK);
    EXPECT_EQ(diskPath, m1 + L"2024/June/beach.jpg");
    ASSERT_NE(accessor, nullptr);
    // The disc entry is the storage itself.
    ASSERT_EQ(BindISToFSWithProcessor(disc, std::make_shared<CVQStrProcNullImpl>(), accessor, diskPath), S_OK);
    EXPECT_EQ(diskPath, m1);
    EXPECT_EQ(QueryFSBindableStorage(nullptr), nullptr);
}

TEST(StrProcSubstDiscPath, MovesStoredPathsOntoTheDriveRoot)
{
    VQAcc::CStrProcSubstDiscPathImpl native(L"/media/u/DISC/", L"/media/u/DISC1/");
    std::wstring text = L"/media/u/DISC/A/b.txt";
    ASSERT_EQ(native.Process(text), S_OK);
    EXPECT_EQ(text, L"/media/u/DISC1/A/b.txt");
    text = L"/media/u/OTHER/A";
    // A path outside the stored root is refused, and the text must come back unchanged so that the
    // caller can still use it.
    EXPECT_EQ(native.Process(text), E_FAIL);
    EXPECT_EQ(text, L"/media/u/OTHER/A");

    // A Windows root is matched without regard to case, its backslashes turn into slashes and the
    // slash missing from the new root is added: e:\Data\Sub/file.txt becomes
    // /media/u/DISC/Data/Sub/file.txt.
    VQAcc::CStrProcSubstDiscPathImpl windows(L"E:\\", L"/media/u/DISC");
    text = L"e:\\Data\\Sub/file.txt";
    ASSERT_EQ(windows.Process(text), S_OK);
    EXPECT_EQ(text, L"/media/u/DISC/Data/Sub/file.txt");
}

} // namespace
