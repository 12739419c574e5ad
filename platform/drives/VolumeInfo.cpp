/*
 * Finds a volume's file system name, label and 32-bit serial number. ReadVolumeInfo lets libblkid
 * identify the file system, then takes the serial from the boot sector, the ISO descriptors or the
 * UUID text, depending on the type. ReadVolumeInfoForRoot first maps a mount point to its device,
 * and falls back to blkid's cache when the device itself gives no answer. The serial has a meaning
 * only when serialKnown is set.
 */
#include "platform/drives/VolumeInfo.h"

#include "platform/drives/MountTable.h"
#include "platform/win/StrConv.h"

#include <blkid/blkid.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace qbdrv {

namespace {

constexpr std::size_t kIsoSector = 2048;
constexpr int kIsoFirstDescriptor = 16;
constexpr int kIsoMaxDescriptors = 32; // a real disc has a handful

// Assembled byte by byte, so neither alignment nor the machine's byte order matters: 78 56 34 12
// gives 0x12345678.
DWORD Le32(const std::uint8_t* p)
{
    return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}

// pread may deliver less than asked for, so it is repeated until the buffer is full. The end of
// the device before that counts as failure, and the buffer may then be partly filled.
bool ReadAt(int fd, std::uint64_t offset, void* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, static_cast<char*>(buffer) + done, size - done,
                                  static_cast<off_t>(offset + done));
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The descriptor Windows sums: a Joliet supplementary descriptor when there is one, else
// the primary one. False when the descriptor set holds no primary descriptor.
bool ReadIsoSerial(int fd, std::uint64_t base, DWORD& serial)
{
    std::vector<std::uint8_t> primary, joliet;
    std::array<std::uint8_t, kIsoSector> d{};
    for (int i = 0; i < kIsoMaxDescriptors; ++i) {
        // The descriptors start at sector 16, so with base 0 the first one is read at 16 * 2048 =
        // 32768. A failed read or a wrong signature ends the scan but keeps what was found before
        // it.
        if (!ReadAt(fd, base + std::uint64_t(kIsoFirstDescriptor + i) * kIsoSector, d.data(), d.size()))
            break;
        if (std::memcmp(d.data() + 1, "CD001", 5) != 0)
            break;
        const std::uint8_t type = d[0];
        // Type 255 closes the descriptor set.
        if (type == 255)
            break;
        if (type == 1 && primary.empty())
            primary.assign(d.begin(), d.end());
        // Joliet: escape sequence %/@, %/C or %/E at offset 88.
        if (type == 2 && joliet.empty() && d[88] == '%' && d[89] == '/' && (d[90] == '@' || d[90] == 'C' || d[90] == 'E'))
            joliet.assign(d.begin(), d.end());
    }
    if (primary.empty())
        return false;
    serial = IsoDescriptorSerial(joliet.empty() ? primary.data() : joliet.data());
    return true;
}

// An absent tag and an empty one both give an empty string. The value ends at its first zero byte
// or at len, whichever comes first.
std::string Tag(blkid_probe probe, const char* name)
{
    const char* value = nullptr;
    std::size_t len = 0;
    if (blkid_probe_lookup_value(probe, name, &value, &len) != 0 || !value)
        return std::string();
    return std::string(value, ::strnlen(value, len));
}

struct ProbeDeleter {
    void operator()(blkid_struct_probe* p) const { blkid_free_probe(p); }
};

} // namespace

// FAT32 has a longer parameter block than FAT12 and FAT16, which moves the serial from 0x27 to
// 0x43. The sector must hold at least 0x47 bytes for FAT32.
DWORD FatBootSectorSerial(const std::uint8_t* sector, bool fat32)
{
    return Le32(sector + (fat32 ? 0x43 : 0x27));
}

// NTFS stores eight bytes here; only the low four make up the serial.
DWORD NtfsBootSectorSerial(const std::uint8_t* sector)
{
    return Le32(sector + 0x48);
}

DWORD ExFatBootSectorSerial(const std::uint8_t* sector)
{
    return Le32(sector + 0x64);
}

// The descriptor must be a full 2048-byte sector.
DWORD IsoDescriptorSerial(const std::uint8_t* descriptor)
{
    // Four byte-wide sums that wrap on their own, the first one ending up highest.
    std::uint8_t sum[4] = {0, 0, 0, 0};
    // Byte i + k goes to sum k, so each sum takes every fourth byte. Carries are lost: 0xFF plus
    // 0x02 leaves 0x01 and does not reach the neighbouring sum.
    for (std::size_t i = 0; i < kIsoSector; i += 4)
        for (std::size_t k = 0; k < 4; ++k)
            sum[k] = static_cast<std::uint8_t>(sum[k] + descriptor[i + k]);
    return (DWORD(sum[0]) << 24) | (DWORD(sum[1]) << 16) | (DWORD(sum[2]) << 8) | DWORD(sum[3]);
}

// Takes the short form "1234-ABCD", which gives 0x1234ABCD, or 16 hex digits without dashes, of
// which the last eight count: "0123456789ABCDEF" gives 0x89ABCDEF. Other lengths, such as the
// usual 36-character UUID, are refused, and serial then stays as it was.
bool SerialFromUuidText(const std::string& uuid, DWORD& serial)
{
    std::string hex;
    for (char c : uuid)
        if (c != '-')
            hex += c;
    const bool fatForm = uuid.size() == 9 && uuid[4] == '-';
    if (!(fatForm || (uuid.size() == 16 && hex.size() == 16)))
        return false;
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    serial = static_cast<DWORD>(std::stoul(hex.substr(hex.size() - 8), nullptr, 16));
    return true;
}

// Clears info first, so a false return leaves it at its defaults. True means that the file system
// was identified; the label may be empty and the serial unknown.
bool ReadVolumeInfo(const std::string& devicePath, SVolumeInfo& info)
{
    info = SVolumeInfo();
    const int fd = ::open(devicePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    // Declared before the probe and so destroyed after it: the probe works on this descriptor,
    // which must stay open until the probe is freed.
    struct CloseFd {
        int fd;
        ~CloseFd() { ::close(fd); }
    } closeFd{fd};

    std::unique_ptr<blkid_struct_probe, ProbeDeleter> probe(blkid_new_probe());
    if (!probe || blkid_probe_set_device(probe.get(), fd, 0, 0) != 0)
        return false;
    blkid_probe_enable_superblocks(probe.get(), 1);
    blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_LABEL | BLKID_SUBLKS_UUID | BLKID_SUBLKS_TYPE |
                                                       BLKID_SUBLKS_VERSION);
    // A nonzero result covers errors as well as devices with no signature or with conflicting
    // ones.
    if (blkid_do_safeprobe(probe.get()) != 0)
        return false;
    const std::string type = Tag(probe.get(), "TYPE");
    const std::string version = Tag(probe.get(), "VERSION");
    info.label = qbwin::Utf8ToWide(Tag(probe.get(), "LABEL"));
    const std::string uuid = Tag(probe.get(), "UUID");

    std::array<std::uint8_t, 512> boot{};
    // A failed read is no reason to give up: the name and label are still reported, and only the
    // serial stays unknown.
    const bool haveBoot = ReadAt(fd, 0, boot.data(), boot.size());
    if (type == "vfat") {
        const bool fat32 = version == "FAT32";
        info.fileSystem = fat32 ? L"FAT32" : L"FAT";
        if (haveBoot) {
            info.serial = FatBootSectorSerial(boot.data(), fat32);
            info.serialKnown = true;
        }
    } else if (type == "ntfs") {
        info.fileSystem = L"NTFS";
        if (haveBoot) {
            info.serial = NtfsBootSectorSerial(boot.data());
            info.serialKnown = true;
        }
    } else if (type == "exfat") {
        info.fileSystem = L"exFAT";
        if (haveBoot) {
            info.serial = ExFatBootSectorSerial(boot.data());
            info.serialKnown = true;
        }
    } else if (type == "iso9660" || type == "udf") {
        info.fileSystem = type == "udf" ? L"UDF" : L"CDFS";
        // A UDF disc may also carry ISO descriptors, so these are tried for both types.
        info.serialKnown = ReadIsoSerial(fd, 0, info.serial);
        // A UDF disc without them uses the last eight characters of its UUID, if all are hex
        // digits: a UUID ending in "00112233" gives 0x00112233.
        if (!info.serialKnown && type == "udf" && uuid.size() >= 8) {
            DWORD s = 0;
            bool hex = true;
            for (char c : uuid.substr(uuid.size() - 8))
                hex = hex && std::isxdigit(static_cast<unsigned char>(c));
            if (hex) {
                s = static_cast<DWORD>(std::stoul(uuid.substr(uuid.size() - 8), nullptr, 16));
                info.serial = s;
                info.serialKnown = true;
            }
        }
    } else {
        // Other file systems keep blkid's own type name.
        info.fileSystem = qbwin::Utf8ToWide(type);
        info.serialKnown = SerialFromUuidText(uuid, info.serial);
    }
    return true;
}

bool ReadVolumeInfoForRoot(const std::wstring& root, SVolumeInfo& info, const std::string& mountInfoPath)
{
    const auto table = ReadMountTable(mountInfoPath);
    std::string mountPoint = qbwin::WideToUtf8(root);
    while (mountPoint.size() > 1 && mountPoint.back() == '/')
        mountPoint.pop_back();
    // Searched from the end because the last mount on a point is the visible one. The first match
    // decides, and entries hidden below it are not tried.
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        if (it->mountPoint != mountPoint)
            continue;
        if (ReadVolumeInfo(it->source, info))
            return true;
        // The device cannot be read by this user: ask blkid's cache (kept by udev).
        info = SVolumeInfo();
        // blkid's cache is asked by device name, so a source such as "server:/export" ends here.
        if (it->source.rfind("/dev/", 0) != 0)
            return false;
        // blkid allocates both strings and the caller must free them; either is null when the tag
        // is not found, which free accepts.
        char* label = blkid_get_tag_value(nullptr, "LABEL", it->source.c_str());
        char* uuid = blkid_get_tag_value(nullptr, "UUID", it->source.c_str());
        if (label)
            info.label = qbwin::Utf8ToWide(label);
        if (uuid)
            info.serialKnown = SerialFromUuidText(uuid, info.serial);
        // The type comes from the mount table here, so it is the kernel's name, such as "vfat",
        // and not "FAT32" as after a direct read.
        info.fileSystem = qbwin::Utf8ToWide(it->fsType);
        std::free(label);
        std::free(uuid);
        // A mounted file system without label or serial that this user may read (no udev
        // cache, as in containers) is still a volume: its serial stays unknown.
        return true;
    }
    return false;
}

} // namespace qbdrv
