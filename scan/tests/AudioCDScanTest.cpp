/*
 * Runs a faked audio CD through root resolution, the root scan and the track lookup. The fixture
 * puts one disc under the temporary drive's path, and the tests resolve that path to an origin and
 * an accessor code. Two of them pass the result on, one to the driver by way of a tree item and
 * one to the lookup service. The fake table of contents is shared by the whole fixture, so
 * changing its disc in the middle of a test changes what the later calls find.
 */
#include "scan/drivers/cdaudio/CISPDCDARootImpl.h"
#include "scan/origins/ScanRoots.h"
#include "scan/services/CVQScanSvcCDAImpl.h"

#include "testsupport/scan/CCDDBClientDouble.h"
#include "testsupport/scan/CCDTocSourceFake.h"
#include "testsupport/scan/ScanDiscFixture.h"

#include "scan/cdaudio/CVQStorageCDAImpl.h"
#include "scan/queue/CScanCntxContainerStorageHolderImpl.h"

#include "model/access/CAccessorFactory.h"
#include "model/origins/CVQInfOriginCDAImpl.h"

#include "platform/drives/CDriveDeviceI.h"

#include <cwchar>
#include <filesystem>

using namespace VQScan;

namespace {

// An audio CD in a drive whose root is the fixture's temporary folder, told apart by the
// scan's own probe (nothing installed).
class AudioCDScanTest : public CScanDiscFixture {
protected:
    // The base class and the members below are already built when this body runs, so the volume
    // and the disc can both be registered under the drive's path.
    AudioCDScanTest()
    {
        volumes->SetDrive(
            {drive.WPath(), L"DISC", kDiscSerial, CVQVolumeServiceI::kDriveCdrom, CVQVolumeServiceI::kDriveCdrom});
        // Three tracks start at 150, 15095 and 28530 and the disc ends at 45000, which is why the
        // listings below expect three names.
        toc->SetDisc(drive.WPath(), CCDTocSourceFake::AudioDisc({150, 15095, 28530}, 45000));
    }

    std::vector<std::wstring> Listing(CVQStorageI& storage)
    {
        SElementInfoExList list;
        storage.GetElementsInfo(0, list);
        std::vector<std::wstring> names;
        for (const auto& e : list)
            names.push_back(e.name);
        return names;
    }

    // Declared before scopedToc, because members are initialised in declaration order and the
    // scope takes this pointer.
    std::shared_ptr<CCDTocSourceFake> toc = std::make_shared<CCDTocSourceFake>();
    ScopedCDTocSource scopedToc{toc};
    const std::vector<std::wstring> tracks{L"Track01.cda", L"Track02.cda", L"Track03.cda"};
};

} // namespace

TEST_F(AudioCDScanTest, AnAudioCDRootResolvesToItsDisc)
{
    SScanRootInfo info;
    ASSERT_EQ(ResolveScanRoot(drive.WPath() + L"/", info), S_OK);
    EXPECT_EQ(info.accessorCode, L"AccCDA");
    EXPECT_EQ(info.relativePart, L"");
    ASSERT_NE(info.origin, nullptr);
    EXPECT_EQ(info.origin->GetKind(), kInfOriginCDA);
    EXPECT_EQ(info.origin->GetRootPath(), drive.WPath());
    EXPECT_EQ(info.origin->GetLabel(), L"Audio CD");
    CVQCDAudioInfo disc(toc);
    ASSERT_EQ(disc.Open(drive.WPath()), S_OK);
    wchar_t serial[16];
    // The two halves of the id are printed apart: 0x940AAC0D would read 940A-AC0D, nine characters
    // and a terminator in a buffer of 16.
    std::swprintf(serial, 16, L"%04X-%04X", disc.GetDiscId() >> 16, disc.GetDiscId() & 0xFFFF);
    EXPECT_EQ(info.origin->GetSerialText(), serial) << "the disc id tells discs apart";
    EXPECT_EQ(info.origin->GetDriveKind(), static_cast<DWORD>(DRIVE_CDROM));

    // A folder of the drive, and a drive without an audio CD, are read through the file system.
    drive.Write("sub/x.txt", "x");
    ASSERT_EQ(ResolveScanRoot(drive.WPath() + L"/sub", info), S_OK);
    EXPECT_EQ(info.accessorCode, L"AccFS");
    // The path now has a disc with one track whose flag is false, so the same root goes to the
    // file system although a disc is still present.
    toc->SetDisc(drive.WPath(), qbdrv::SCDToc{{{1, false, 150}}, 9000});
    ASSERT_EQ(ResolveScanRoot(drive.WPath() + L"/", info), S_OK);
    EXPECT_EQ(info.accessorCode, L"AccFS");
}

TEST_F(AudioCDScanTest, TheRootListsTheTracksThroughTheAudioCDAccessor)
{
    SScanRootInfo info;
    ASSERT_EQ(ResolveScanRoot(drive.WPath(), info), S_OK);
    const CVQISImplExPtr root = tree.Add(0, L"", VQAcc::kAccCDA);
    tree.SetOrigin(root, *info.origin);

    CISPDCDARootImpl driver;
    const SScanQueueElement element = ElementOf(root);
    EXPECT_EQ(driver.Scan(element, params), S_OK);
    NestedElementArray nested;
    ASSERT_EQ(driver.ScanChildrenInfo(element, params, nested), S_OK);
    std::vector<std::wstring> names;
    for (const auto& n : nested) {
        names.push_back(n.name);
        // The tracks share one context, so examining the first one's below answers for the whole
        // list.
        EXPECT_EQ(n.context, nested[0].context);
    }
    EXPECT_EQ(names, tracks);
    const auto context =
        VQQueryInterface<CScanCntxContainerStorageHolderImpl>(nested[0].context, IID_CScanCntxContainerStorageHolder);
    ASSERT_NE(context, nullptr);
    VQAcc::CAccessorPtr accessor;
    context->Get(&accessor, nullptr);
    ASSERT_NE(accessor, nullptr);
    EXPECT_STREQ(accessor->GetName(), L"AccCDA");

    // The root is its own container; a track's is the disc's folder.
    std::shared_ptr<CVQStorageI> folder;
    EXPECT_EQ(accessor->OpenParentStorage(folder), VQ_S_ACC_STORAGE_IS_ITEM);
    EXPECT_EQ(Listing(*folder), tracks);
    // The origin was set on the root alone; the track is tied to the disc by being added under the
    // root's id.
    const CVQISImplExPtr track = tree.Add(root->GetID(), L"Track02.cda");
    VQAcc::CAccessorPtr trackAccessor;
    ASSERT_TRUE(VQAcc::CAccessorFactory::Instance().CreateAccessor(VQAcc::kAccCDA, track, trackAccessor));
    std::shared_ptr<CVQStorageI> trackFolder;
    ASSERT_EQ(trackAccessor->OpenParentStorage(trackFolder), S_OK);
    EXPECT_EQ(Listing(*trackFolder), tracks);

    // The disc taken out: nothing opens, and nothing is made on the drive.
    toc->SetDisc(drive.WPath(), qbdrv::SCDToc{});
    // The driver, the element and the accessor are the ones that worked above, so the failures
    // show that the disc is read again on each call and not remembered.
    NestedElementArray none;
    EXPECT_TRUE(FAILED(driver.ScanChildrenInfo(element, params, none)));
    EXPECT_TRUE(FAILED(accessor->OpenParentStorage(folder)));
    EXPECT_TRUE(std::filesystem::is_empty(drive.Path()));
}

TEST_F(AudioCDScanTest, TheServiceLooksUpOnlyAnAudioCDsRoot)
{
    auto cddb = std::make_shared<CCDDBClientDouble>();
    const ScopedCDDBClient scopedClient(cddb);
    CVQCDAudioInfo disc(toc);
    ASSERT_EQ(disc.Open(drive.WPath()), S_OK);
    // The match is filed under the id computed from the same fake disc, so the service finds it
    // only if it computes the same id. Its three titles are the three infos held afterwards.
    cddb->AddMatch(L"rock", disc.GetDiscId(), CCDDBClientDouble::MakeDisc(L"A / B", L"Rock", 2000, {L"1", L"2", L"3"}));
    CVQScanSvcCDAImpl service;

    SScanRootInfo root;
    ASSERT_EQ(ResolveScanRoot(drive.WPath(), root), S_OK);
    ASSERT_EQ(service.Preprocess(root, kScanSvcModeAdd, params), S_OK);
    EXPECT_EQ(service.GetHeldTrackInfos().size(), 3u);
    ASSERT_EQ(cddb->queries.size(), 1u);
    EXPECT_EQ(cddb->queries[0].discId, disc.GetDiscId());

    drive.Write("sub/x.txt", "x");
    SScanRootInfo folder;
    ASSERT_EQ(ResolveScanRoot(drive.WPath() + L"/sub", folder), S_OK);
    // S_FALSE is a success code too, so the exact value is compared: a root that is no audio CD is
    // passed over, not reported as an error.
    EXPECT_EQ(service.Preprocess(folder, kScanSvcModeAdd, params), S_FALSE);
    EXPECT_EQ(service.Preprocess(SScanRootInfo{}, kScanSvcModeAdd, params), S_FALSE);
    // Still the one query from the disc's root, so neither call above reached the server.
    EXPECT_EQ(cddb->queries.size(), 1u);
}
