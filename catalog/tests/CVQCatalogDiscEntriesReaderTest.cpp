/*
 * Checks that a path on a mounted drive leads back to the catalogued disc through the volume's
 * serial number, label and kind, even when the disc is now mounted somewhere else.
 */
#include "catalog/items/CVQCatalogDiscEntriesReader.h"

#include "model/origins/CVQInfOriginFSImpl.h"
#include "model/origins/CVQInfOriginFactory.h"
#include "testsupport/catalog/ItemCatalogFixture.h"
#include "testsupport/model/CISTreeTestBuilder.h"
#include "testsupport/model/CVolumeServiceTestDouble.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr DWORD kSerial = 0x1234ABCD;
constexpr DWORD kCdr = 0x10004;

} // namespace

TEST(DiscEntries, FoundBySerialLabelAndKindUnderAnotherMountPoint)
{
    RegisterInfOriginFactories();
    ItemCatalogFixture f;
    f.Create();
    ScopedTempDir mounts;
    for (const char* m : {"m1", "m2", "m3"})
        std::filesystem::create_directories(mounts.Path() / m);
    CVQISPtr shelf = f.MakeFolder(f.Root(), L"Shelf");
    CVQISPtr disc = f.MakeChild(shelf, L"Photos disc");
    PutTestInfOrigin(disc, CVQInfOriginFSImpl(kSerial, kCdr, mounts.WPath("m1") + L"/", L"PHOTOS"));
    CVQISPtr inside = f.MakeChild(disc, L"beach.jpg");

    CVolumeServiceTestDouble drives;
    drives.SetDrive({mounts.WPath("m2"), L"PHOTOS", kSerial, kCdr, CVQVolumeServiceI::kDriveCdrom});
    drives.SetDrive({mounts.WPath("m3"), L"OTHER", 0x5555, kCdr, CVQVolumeServiceI::kDriveCdrom});

    CVQCatalogDiscEntriesReader reader(f.Module());
    // Only the item with a recorded origin counts as a disc entry, not the shelf above it or the
    // file inside it.
    ASSERT_EQ(reader.GetDiscEntries().size(), 1u);
    EXPECT_EQ(reader.GetDiscEntries()[0].displayName, L"Photos disc");
    ULONGLONG id = 0;
    // The disc was recorded under m1. Only the folder m2 exists, not the file named here, so the
    // match rests on the drive.
    EXPECT_TRUE(reader.FindDiscEntryForPath(mounts.WPath("m2") + L"/2024/beach.jpg", id));
    EXPECT_EQ(id, disc->GetID());
    // Drive m3 shares just the kind; its label and serial number differ.
    EXPECT_FALSE(reader.FindDiscEntryForPath(mounts.WPath("m3") + L"/x", id));
}
