/*
 * Checks how drive types, the drive list and the root of a path follow from a mount table and a
 * sysfs tree, with made-up copies of both so that the machine's real drives play no part. SetUp
 * writes both into a new temporary folder for each test and then hands their paths to the device
 * object; TearDown removes the folder. The device names in the table match folders in the tree, so
 * a change to one may need a change to the other.
 */
#include "platform/drives/CDriveDeviceLinuxImpl.h"
#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A fixture sysfs tree and mount table in a temporary folder.
class DriveFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "qbdrvXXXXXX").string();
        // mkdtemp overwrites the X's in place, so pattern holds the real folder name only after
        // this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        const fs::path sys = m_dir / "sys";
        // sr0: an optical drive; sdb: a removable disk with partition sdb1; sda: fixed.
        Write(sys / "block/sr0/removable", "1\n");
        Write(sys / "block/sdb/removable", "1\n");
        Write(sys / "block/sda/removable", "0\n");
        Write(sys / "block/sdc/removable", "0\n");
        Write(sys / "block/sdc/device/type", "5\n"); // a USB optical drive named like a disk
        // The removable flag lies only under block/sdb. The path of this partition, .../sdb/sdb1,
        // is what names the disk it belongs to.
        Write(sys / "devices/usb/block/sdb/sdb1/partition", "1\n");
        Write(sys / "devices/ata/block/sda/sda2/partition", "2\n");
        fs::create_directories(sys / "class/block");
        // The link target is relative to sys/class/block, so ../../ leads back to sys.
        fs::create_directory_symlink("../../devices/usb/block/sdb/sdb1", sys / "class/block/sdb1");
        fs::create_directory_symlink("../../devices/ata/block/sda/sda2", sys / "class/block/sda2");
        // Sources such as /dev/sr0 tie a mount to the tree above, while proc, tmpfs and the
        // network mounts have no block device. The line for /srv/photos mounts only a folder of
        // sdb1, which the STICK line already mounts whole.
        Write(m_dir / "mountinfo",
              "20 0 8:2 / / rw - ext4 /dev/sda2 rw\n"
              "21 20 0:4 / /proc rw - proc proc rw\n"
              "22 20 0:5 / /run rw - tmpfs tmpfs rw\n"
              "23 20 11:0 / /media/u/DISC ro - iso9660 /dev/sr0 ro\n"
              "24 20 8:17 / /media/u/STICK rw - vfat /dev/sdb1 rw\n"
              "25 20 0:40 / /mnt/nas rw - nfs4 nas:/share rw\n"
              "26 20 0:41 / /mnt/win rw - cifs //host/share rw\n"
              "27 20 7:0 / /mnt/image ro - iso9660 /dev/loop0 ro\n"
              "28 20 8:17 /photos /srv/photos rw - vfat /dev/sdb1 rw\n"
              "29 20 7:1 / /snap/core/1 ro - squashfs /dev/loop1 ro\n"
              "30 20 8:32 / /media/u/USBCD ro - udf /dev/sdc ro\n");
        m_device = std::make_unique<qbdrv::CDriveDeviceLinuxImpl>((m_dir / "mountinfo").string(),
                                                                  sys.string());
    }
    void TearDown() override
    {
        // With an error code remove_all does not throw for a file system error, so a failed
        // clean-up does not fail the test.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    static void Write(const fs::path& p, const std::string& text)
    {
        fs::create_directories(p.parent_path());
        // The unnamed stream is closed at the end of the statement, so the text is in the file
        // before anything reads it.
        std::ofstream(p) << text;
    }

    fs::path m_dir;
    std::unique_ptr<qbdrv::CDriveDeviceLinuxImpl> m_device;
};

} // namespace

// The roots come with and without a closing slash, and both forms must work. /media/u/ lies on the
// root file system but is no mount point itself, so it must not take the type of "/".
TEST_F(DriveFixture, SystemDriveTypesFromSysfsAndFileSystemTypes)
{
    struct Case {
        const wchar_t* root;
        UINT type;
    } cases[] = {
        {L"/", DRIVE_FIXED},
        {L"/media/u/DISC/", DRIVE_CDROM},
        {L"/media/u/STICK/", DRIVE_REMOVABLE}, // removable is read from the partition's disk
        {L"/mnt/nas/", DRIVE_REMOTE},
        {L"/mnt/win", DRIVE_REMOTE},
        {L"/run/", DRIVE_RAMDISK},
        {L"/mnt/image/", DRIVE_CDROM}, // a disc image on a loop device
        {L"/media/u/USBCD/", DRIVE_CDROM},
        {L"/proc/", DRIVE_UNKNOWN},
        {L"/media/u/", DRIVE_NO_ROOT_DIR},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_device->GetSystemDriveType(c.root), c.type) << qbwin::WideToUtf8(c.root);
}

TEST_F(DriveFixture, ListsDevicesAndNetworkMountsOnly)
{
    std::vector<std::wstring> roots;
    for (const auto& d : m_device->ListDrives())
        roots.push_back(d.root);
    // In the order of the mount table, each with one closing slash. Left out are /proc and /run,
    // which have no device, the partial mount /srv/photos and the squashfs image under /snap.
    const std::vector<std::wstring> expected = {L"/",         L"/media/u/DISC/", L"/media/u/STICK/", L"/mnt/nas/",
                                                L"/mnt/win/", L"/mnt/image/",    L"/media/u/USBCD/"};
    EXPECT_EQ(roots, expected);

    std::wstring root;
    // The file does not exist in the fixture; the root is found by comparing the path with the
    // mount points.
    ASSERT_TRUE(m_device->GetRootOf(L"/media/u/STICK/dcim/a.jpg", root));
    EXPECT_EQ(root, L"/media/u/STICK/");
    EXPECT_FALSE(m_device->GetRootOf(L"relative/path", root));
}
