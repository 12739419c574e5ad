/*
 * Resolves paths on a pretended drive with ResolveScanRoot and inspects the SScanRootInfo it
 * fills: relative part, accessor code and origin. The volume service double turns a temporary
 * directory into a drive of a chosen type, so the resolver works on real folders with made-up
 * volume data. The audio CD branch is reached either through a probe the test installs or through
 * a fake table of contents. An installed probe outlives the call that set it, so the fixture
 * clears it when a test ends.
 */
#include "scan/origins/ScanRoots.h"

#include "model/origins/CVQInfOriginCDAImpl.h"
#include "testsupport/ScopedTempDir.h"
#include "testsupport/model/CVolumeServiceTestDouble.h"
#include "testsupport/scan/CCDTocSourceFake.h"

#include "core/errors/VQError.h"
#include "platform/win/StrConv.h"

#include "model/origins/CVQInfOriginFactory.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace VQScan;

namespace {

class ScanRootsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The local static runs the registration once per process, even if the suite is set up
        // again by a repeated run.
        static const bool once = [] {
            RegisterInfOriginFactories();
            return true;
        }();
        (void)once;
    }
    // A test's probe captures that test's locals by reference; left installed, it could be called
    // by a later test after those locals are gone.
    ~ScanRootsTest() override { SetAudioCDRootProbe(nullptr); }

    ScopedTempDir mount;
    std::shared_ptr<CVolumeServiceTestDouble> volumes = std::make_shared<CVolumeServiceTestDouble>();
};

TEST_F(ScanRootsTest, AFileSystemRootGetsItsLastComponentAndAnOriginOfItsVolume)
{
    std::filesystem::create_directories(mount.Path() / "Photos");
    volumes->SetDrive({mount.WPath(), L"DISC", 0x1A2B3C4D});
    // The drive root leaves an empty relative part, and a folder below it leaves just its name.
    // Both origins hold the root with a trailing slash, although the drive was set without one.
    const struct {
        std::wstring path;
        std::wstring relativePart;
        std::wstring rootPath;
    } cases[] = {
        {mount.WPath() + L"/", L"", mount.WPath() + L"/"},
        {mount.WPath("Photos"), L"Photos", mount.WPath() + L"/"},
    };
    for (const auto& c : cases) {
        SScanRootInfo info;
        ASSERT_EQ(ResolveScanRoot(c.path, info), S_OK) << qbwin::WideToUtf8(c.path);
        EXPECT_EQ(info.relativePart, c.relativePart);
        EXPECT_EQ(info.accessorCode, L"AccFS");
        ASSERT_NE(info.origin, nullptr);
        EXPECT_EQ(info.origin->GetKind(), kInfOriginFS);
        EXPECT_EQ(info.origin->GetRootPath(), c.rootPath);
        EXPECT_EQ(info.origin->GetLabel(), L"DISC");
        // The serial 0x1A2B3C4D is shown as its high and low halves in hex with a dash between
        // them.
        EXPECT_EQ(info.origin->GetSerialText(), L"1A2B-3C4D");
    }
}

TEST_F(ScanRootsTest, ADriveWithoutMediaDoesNotResolve)
{
    volumes->SetDrive({mount.WPath(), L"", 1, CVQVolumeServiceI::kDriveCdrom, CVQVolumeServiceI::kDriveCdrom, false});
    SScanRootInfo info;
    // A marker value: a failed resolve must leave the caller's relative part as it was, not clear
    // it.
    info.relativePart = L"kept";
    EXPECT_EQ(ResolveScanRoot(mount.WPath() + L"/", info), E_FAIL);
    EXPECT_EQ(info.relativePart, L"kept");
    EXPECT_EQ(info.origin, nullptr);
}

TEST_F(ScanRootsTest, AnAudioCDIsReadThroughItsOwnAccessor)
{
    volumes->SetDrive({mount.WPath(), L"Audio CD", 2, CVQVolumeServiceI::kDriveCdrom, CVQVolumeServiceI::kDriveCdrom});
    std::wstring asked;
    SetAudioCDRootProbe([&](const std::wstring& path, CVQInfOriginPtr& origin) {
        asked = path;
        // This serial differs from the drive's own serial 2, so the text 6808-D20A below proves
        // that the probe's origin was taken over.
        origin = std::make_shared<CVQInfOriginCDAImpl>(0x6808D20A, 5, path, L"Audio CD");
        return true;
    });
    SScanRootInfo info;
    ASSERT_EQ(ResolveScanRoot(mount.WPath() + L"/", info), S_OK);
    EXPECT_EQ(asked, mount.WPath() + L"/");
    EXPECT_EQ(info.relativePart, L"");
    EXPECT_EQ(info.accessorCode, L"AccCDA");
    ASSERT_NE(info.origin, nullptr);
    EXPECT_EQ(info.origin->GetKind(), kInfOriginCDA);
    EXPECT_EQ(info.origin->GetSerialText(), L"6808-D20A");
}

// The machine's probe: an audio disc only in a CD drive. A fixed drive is read as a file
// system without its device being asked for a table of contents, and a volume that cannot be
// read fails with its own reason.
TEST_F(ScanRootsTest, OnlyACDDriveRootIsProbedForAnAudioDisc)
{
    const auto toc = std::make_shared<CCDTocSourceFake>();
    const ScopedCDTocSource source(toc);
    // The disc stays in place for all the cases, so only the drive type and readability can change
    // the outcome.
    toc->SetDisc(mount.WPath(), CCDTocSourceFake::AudioDisc({150, 15095, 28530}, 45000));
    const struct {
        UINT systemType;
        bool readable;
        HRESULT hr;
        const wchar_t* accessorCode;
        int tocReads;
    } cases[] = {
        {CVQVolumeServiceI::kDriveCdrom, true, S_OK, L"AccCDA", 1},
        {CVQVolumeServiceI::kDriveFixed, true, S_OK, L"AccFS", 0},
        {CVQVolumeServiceI::kDriveFixed, false, E_FAIL, L"", 0},
    };
    for (const auto& c : cases) {
        // The fake keeps counting from case to case, so the count restarts here.
        toc->reads = 0;
        volumes->SetDrive({mount.WPath(), L"", 0x1234, c.systemType, c.systemType, true, c.readable});
        SScanRootInfo info;
        EXPECT_EQ(ResolveScanRoot(mount.WPath() + L"/", info), c.hr) << c.systemType;
        EXPECT_EQ(info.accessorCode, c.accessorCode);
        EXPECT_EQ(toc->reads, c.tocReads);
        // E_FAIL alone does not tell the reason, so it is looked for in the last-error object.
        if (FAILED(c.hr)) {
            EXPECT_NE(CVQErrorGlobal::Snapshot().GetDescription().find(L"cannot be read"), std::wstring::npos)
                << qbwin::WideToUtf8(CVQErrorGlobal::Snapshot().GetDescription());
        }
    }
}

TEST_F(ScanRootsTest, EveryPathIsReadByTheFileSystemSpace)
{
    for (const wchar_t* path : {L"/", L"/media/user/DISC/", L""}) {
        std::wstring space;
        EXPECT_TRUE(GetISPDSpaceNameForPath(path, space));
        EXPECT_EQ(space, L"ISPDSpaceFS");
    }
}

} // namespace
