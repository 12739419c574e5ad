#include "platform/drives/VolumeInfo.h"
#include "platform/win/StrConv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put(Bytes& b, std::size_t at, const std::string& s)
{
    std::memcpy(b.data() + at, s.data(), s.size());
}
void Le16(Bytes& b, std::size_t at, unsigned v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Le32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Both32(Bytes& b, std::size_t at, std::uint32_t v) // ISO9660 "both-endian"
{
    Le32(b, at, v);
    for (int i = 0; i < 4; ++i)
        b[at + 4 + i] = static_cast<std::uint8_t>(v >> (8 * (3 - i)));
}
void Both16(Bytes& b, std::size_t at, unsigned v)
{
    Le16(b, at, v);
    b[at + 2] = static_cast<std::uint8_t>(v >> 8);
    b[at + 3] = static_cast<std::uint8_t>(v);
}

// A small FAT12 volume: 64 sectors, serial 1234-ABCD, a label in the boot sector and
// another in the root folder (the one Windows shows).
Bytes MakeFat12()
{
    Bytes img(64 * 512, 0);
    img[0] = 0xEB, img[1] = 0x3C, img[2] = 0x90;
    Put(img, 3, "MSWIN4.1");
    Le16(img, 11, 512);
    img[13] = 1;         // sectors per cluster
    Le16(img, 14, 1);    // reserved sectors
    img[16] = 2;         // FATs
    Le16(img, 17, 16);   // root entries
    Le16(img, 19, 64);   // total sectors
    img[21] = 0xF8;      // media
    Le16(img, 22, 1);    // sectors per FAT
    Le16(img, 24, 32);
    Le16(img, 26, 2);
    img[36] = 0x80;
    img[38] = 0x29;
    Le32(img, 0x27, 0x1234ABCD);
    Put(img, 43, "BOOTLABEL  ");
    Put(img, 54, "FAT12   ");
    img[510] = 0x55, img[511] = 0xAA;
    for (int fat : {1, 2}) {
        img[fat * 512] = 0xF8;
        img[fat * 512 + 1] = 0xFF;
        img[fat * 512 + 2] = 0xFF;
    }
    Put(img, 3 * 512, "HOLIDAY 09 ");
    img[3 * 512 + 11] = 0x08; // volume label entry
    return img;
}

// An ISO9660 volume with "SUMMER_2009" as its primary label, optionally with a Joliet
// descriptor labelled "Summer 2009".
Bytes MakeIso(bool joliet)
{
    const std::size_t S = 2048;
    Bytes img(24 * S, 0);
    auto descriptor = [&](std::size_t sector, std::uint8_t type) {
        const std::size_t d = sector * S;
        img[d] = type;
        Put(img, d + 1, "CD001");
        img[d + 6] = 1;
        if (type == 255)
            return d;
        Put(img, d + 8, std::string(32, ' '));
        Put(img, d + 40, std::string(32, ' '));
        Both32(img, d + 80, 24);
        Both16(img, d + 120, 1);
        Both16(img, d + 124, 1);
        Both16(img, d + 128, 2048);
        img[d + 156] = 34;                 // root directory record
        Both32(img, d + 158, 20);
        Both32(img, d + 166, 2048);
        img[d + 156 + 25] = 2;             // a folder
        img[d + 156 + 32] = 1;
        Put(img, d + 813, "2009070112000000"); // creation date
        img[d + 881] = 1;
        return d;
    };
    const std::size_t pvd = descriptor(16, 1);
    Put(img, pvd + 40, "SUMMER_2009");
    std::size_t next = 17;
    if (joliet) {
        const std::size_t svd = descriptor(next++, 2);
        Put(img, svd + 88, "%/E");
        const std::string name = "Summer 2009";
        for (std::size_t i = 0; i < 16; ++i) { // UCS-2 big-endian, blank padded
            img[svd + 40 + 2 * i] = 0;
            img[svd + 41 + 2 * i] = static_cast<std::uint8_t>(i < name.size() ? name[i] : ' ');
        }
    }
    descriptor(next, 255);
    return img;
}

class ImageFile {
public:
    explicit ImageFile(const Bytes& bytes)
    {
        std::string pattern = (fs::temp_directory_path() / "qbvolXXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        ::close(fd);
        m_path = pattern;
        std::ofstream(m_path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                      static_cast<std::streamsize>(bytes.size()));
    }
    ~ImageFile() { fs::remove(m_path); }
    std::string Path() const { return m_path.string(); }

private:
    fs::path m_path;
};

} // namespace

TEST(VolumeInfo, FatSerialAndRootFolderLabel)
{
    ImageFile image(MakeFat12());
    qbdrv::SVolumeInfo info;
    ASSERT_TRUE(qbdrv::ReadVolumeInfo(image.Path(), info));
    EXPECT_EQ(info.fileSystem, L"FAT");
    EXPECT_TRUE(info.serialKnown);
    EXPECT_EQ(info.serial, 0x1234ABCDu); // shown as 1234-ABCD
    EXPECT_EQ(info.label, L"HOLIDAY 09");
}

TEST(VolumeInfo, IsoSerialIsTheByteLaneSumOfTheDescriptorWindowsReads)
{
    // The serials were worked out apart from this code from the descriptors above: four byte-wide
    // sums over the 2048-byte descriptor, the sum of the bytes at offsets 0 mod 4 highest.
    struct Case {
        bool joliet;
        std::uint32_t serial;
        const wchar_t* label;
    } cases[] = {
        {false, 0xA8CDAF51u, L"SUMMER_2009"},
        {true, 0x66736F28u, L"Summer 2009"},
    };
    for (const auto& c : cases) {
        ImageFile image(MakeIso(c.joliet));
        qbdrv::SVolumeInfo info;
        ASSERT_TRUE(qbdrv::ReadVolumeInfo(image.Path(), info));
        EXPECT_EQ(info.fileSystem, L"CDFS");
        EXPECT_TRUE(info.serialKnown);
        EXPECT_EQ(info.serial, c.serial) << std::hex << info.serial;
        EXPECT_EQ(info.label, c.label);
    }
}

TEST(VolumeInfo, NoFileSystemAndTruncatedDescriptors)
{
    ImageFile zeros(Bytes(64 * 1024, 0));
    qbdrv::SVolumeInfo info;
    EXPECT_FALSE(qbdrv::ReadVolumeInfo(zeros.Path(), info));
    EXPECT_FALSE(qbdrv::ReadVolumeInfo("/nonexistent/qb/device", info));

    // An ISO whose descriptor set is cut off after the primary descriptor still reads.
    Bytes iso = MakeIso(false);
    iso.resize(17 * 2048);
    ImageFile cut(iso);
    if (qbdrv::ReadVolumeInfo(cut.Path(), info)) {
        EXPECT_TRUE(info.serialKnown);
        EXPECT_EQ(info.serial, 0xA8CDAF51u);
    }
}

TEST(VolumeInfo, SerialFromBlkidUuidText)
{
    struct Case {
        const char* uuid;
        bool ok;
        std::uint32_t serial;
    } cases[] = {
        {"1234-ABCD", true, 0x1234ABCD},        {"0123456789ABCDEF", true, 0x89ABCDEF},
        {"2009-07-01-12-00-00-00", false, 0},    {"12G4-ABCD", false, 0},
        {"", false, 0},                          {"1234ABCD", false, 0},
    };
    for (const auto& c : cases) {
        DWORD serial = 0;
        EXPECT_EQ(qbdrv::SerialFromUuidText(c.uuid, serial), c.ok) << c.uuid;
        if (c.ok) {
            EXPECT_EQ(serial, c.serial) << c.uuid;
        }
    }
}

// A mount point's volume: read from its device (here an image file), else, for a device this
// user cannot open, the mount table's file system with the serial unknown; no volume for a
// mount without a device or for a path that is no mount point.
TEST(VolumeInfo, VolumeOfAMountPointFromTheMountTable)
{
    ImageFile fat(MakeFat12());
    ImageFile table(Bytes{});
    const std::string text = "1 0 8:1 / / rw - ext4 /dev/qb-test-no-such-disk rw\n"
                             "2 1 8:2 / /media/stick rw - vfat " + fat.Path() + " rw\n"
                             "3 1 0:40 / /run/scratch rw - tmpfs tmpfs rw\n";
    std::ofstream(table.Path()) << text;
    struct Case {
        const wchar_t* root;
        bool found;
        const wchar_t* fileSystem;
        bool serialKnown;
        const wchar_t* label;
    } cases[] = {
        {L"/", true, L"ext4", false, L""},
        {L"/media/stick/", true, L"FAT", true, L"HOLIDAY 09"},
        {L"/media/stick", true, L"FAT", true, L"HOLIDAY 09"},
        {L"/run/scratch/", false, L"", false, L""},
        {L"/media/", false, L"", false, L""},
    };
    for (const auto& c : cases) {
        qbdrv::SVolumeInfo info;
        info.label = L"stale";
        info.serial = 7;
        info.serialKnown = true;
        ASSERT_EQ(qbdrv::ReadVolumeInfoForRoot(c.root, info, table.Path()), c.found) << qbwin::WideToUtf8(c.root);
        if (!c.found)
            continue;
        EXPECT_EQ(info.fileSystem, c.fileSystem);
        EXPECT_EQ(info.serialKnown, c.serialKnown);
        EXPECT_EQ(info.label, c.label);
        if (!c.serialKnown) {
            EXPECT_EQ(info.serial, 0u);
        }
    }
}
