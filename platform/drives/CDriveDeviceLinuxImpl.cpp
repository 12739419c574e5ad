/*
 * Answers questions about drives from the mount table and sysfs, and sends optical requests to the
 * device itself. FindEntry matches a root to its mount entry. The entry's source then leads either
 * to a block name, from which DriveTypeOf picks a type through sysfs, or to a CDeviceFd, which
 * holds the device open for the length of one call. Nothing is cached between calls: the mount
 * table is read again each time, so answers follow mounts and unmounts.
 */
#include "platform/drives/CDriveDeviceLinuxImpl.h"

#include "platform/win/StrConv.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstring>
#include <fstream>

namespace qbdrv {

namespace {

// Returns the first line without trailing blanks. A file that is missing or cannot be read gives
// an empty string, which callers take as "attribute not there".
std::string ReadSysText(const std::string& path)
{
    std::ifstream in(path);
    std::string value;
    if (in)
        std::getline(in, value);
    while (!value.empty() && (value.back() == '\n' || value.back() == ' '))
        value.pop_back();
    return value;
}

// Brings a root into the form the mount table uses: "/media/cd/" becomes "/media/cd", while "/"
// keeps its only slash.
std::string RootToMountPoint(const std::wstring& root)
{
    std::string p = qbwin::WideToUtf8(root);
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

// Opens a block device for requests only (no medium needed): O_NONBLOCK is what lets an
// optical drive without a disc be opened at all.
class CDeviceFd {
public:
    // Leaves the descriptor at -1 when root is no mount point, when its source is not under /dev/,
    // or when the open fails; callers must test Get() before use. The /dev/ test keeps a source
    // such as "tmpfs" from being opened as a relative file name.
    CDeviceFd(const CDriveDeviceLinuxImpl& layer, const std::wstring& root)
    {
        SMountEntry entry;
        if (layer.FindEntry(root, entry) && entry.source.rfind("/dev/", 0) == 0)
            m_fd = ::open(entry.source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    ~CDeviceFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // The descriptor has one owner; a copy would close the same number twice.
    CDeviceFd(const CDeviceFd&) = delete;
    CDeviceFd& operator=(const CDeviceFd&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd = -1;
};

} // namespace

// The match is exact, so FUSE types need their full "fuse." name in the list.
bool IsNetworkFsType(const std::string& fsType)
{
    static const char* const kTypes[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p",
                                         "coda", "davfs", "fuse.sshfs", "fuse.smbnetfs", "fuse.rclone", "ceph",
                                         "glusterfs", "fuse.glusterfs"};
    for (const char* t : kTypes)
        if (fsType == t)
            return true;
    return false;
}

bool IsMemoryFsType(const std::string& fsType)
{
    return fsType == "tmpfs" || fsType == "ramfs";
}

bool IsOpticalFsType(const std::string& fsType)
{
    return fsType == "iso9660" || fsType == "udf";
}

CDriveDeviceLinuxImpl::CDriveDeviceLinuxImpl(std::string mountInfoPath, std::string sysRoot)
    : m_mountInfoPath(std::move(mountInfoPath)), m_sysRoot(std::move(sysRoot))
{
}

// Takes only an exact mount point, unlike GetRootOf, which accepts a path below one. The entry is
// left untouched when nothing matches.
bool CDriveDeviceLinuxImpl::FindEntry(const std::wstring& root, SMountEntry& entry) const
{
    const std::string mountPoint = RootToMountPoint(root);
    const auto table = ReadMountTable(m_mountInfoPath);
    // The last entry mounted at a point is the visible one.
    for (auto it = table.rbegin(); it != table.rend(); ++it)
        if (it->mountPoint == mountPoint) {
            entry = *it;
            return true;
        }
    return false;
}

std::string CDriveDeviceLinuxImpl::BlockName(const std::string& source) const
{
    if (source.rfind("/dev/", 0) != 0)
        return std::string();
    std::string device = source;
    // realpath needs a buffer of PATH_MAX bytes, which is 4096 on Linux.
    char resolved[4096];
    if (::realpath(source.c_str(), resolved)) // /dev/disk/by-label/... and /dev/cdrom are links
        device = resolved;
    const std::size_t slash = device.rfind('/');
    const std::string name = device.substr(slash + 1);
    // The name becomes part of a sysfs path, where an empty or dot name would point at another
    // folder.
    if (name.empty() || name == "." || name == "..")
        return std::string();
    return name;
}

std::string CDriveDeviceLinuxImpl::DiskOf(const std::string& name) const
{
    // A partition's sysfs entry has a "partition" file and sits inside its disk's folder.
    const std::string cls = m_sysRoot + "/class/block/" + name;
    if (ReadSysText(cls + "/partition").empty())
        return name;
    char resolved[4096];
    // The class entry is a link into the device tree: one that resolves to ".../block/sdb/sdb1"
    // loses its last part, and the last part of the rest, "sdb", is the disk.
    if (::realpath(cls.c_str(), resolved)) {
        std::string p = resolved;
        p = p.substr(0, p.rfind('/'));
        return p.substr(p.rfind('/') + 1);
    }
    return name;
}

bool CDriveDeviceLinuxImpl::IsOpticalBlock(const std::string& name) const
{
    const std::string disk = DiskOf(name);
    // SCSI peripheral type 5 is a CD/DVD device.
    return disk.rfind("sr", 0) == 0 || ReadSysText(m_sysRoot + "/block/" + disk + "/device/type") == "5";
}

bool CDriveDeviceLinuxImpl::IsRemovableBlock(const std::string& name) const
{
    return ReadSysText(m_sysRoot + "/block/" + DiskOf(name) + "/removable") == "1";
}

// The order of the tests decides the type. Network and memory file systems are settled first,
// without sysfs. Optical comes before removable because a CD drive also reports itself as
// removable and would otherwise come out as DRIVE_REMOVABLE.
UINT CDriveDeviceLinuxImpl::DriveTypeOf(const SMountEntry& entry) const
{
    if (IsNetworkFsType(entry.fsType) || entry.source.rfind("//", 0) == 0)
        return DRIVE_REMOTE;
    if (IsMemoryFsType(entry.fsType))
        return DRIVE_RAMDISK;
    const std::string name = BlockName(entry.source);
    if (!name.empty() && IsOpticalBlock(name))
        return DRIVE_CDROM;
    if (IsOpticalFsType(entry.fsType))
        return DRIVE_CDROM; // a disc image mounted through a loop device
    // The source is no device under /dev/, as with "proc", so there is no sysfs entry to ask.
    if (name.empty())
        return DRIVE_UNKNOWN;
    if (IsRemovableBlock(name))
        return DRIVE_REMOVABLE;
    return DRIVE_FIXED;
}

// Only absolute paths are accepted. With a disc mounted at "/media/cd", the path "/media/cd/a.wav"
// gives the root "/media/cd/"; the root file system gives "/" without a second slash.
bool CDriveDeviceLinuxImpl::GetRootOf(const std::wstring& path, std::wstring& root)
{
    const std::string p = qbwin::WideToUtf8(path);
    if (p.empty() || p.front() != '/')
        return false;
    const auto table = ReadMountTable(m_mountInfoPath);
    const SMountEntry* entry = FindMountFor(table, p);
    if (!entry)
        return false;
    root = qbwin::Utf8ToWide(entry->mountPoint == "/" ? entry->mountPoint : entry->mountPoint + "/");
    return true;
}

UINT CDriveDeviceLinuxImpl::GetSystemDriveType(const std::wstring& root)
{
    SMountEntry entry;
    if (!FindEntry(root, entry))
        return DRIVE_NO_ROOT_DIR;
    return DriveTypeOf(entry);
}

bool CDriveDeviceLinuxImpl::GetDeviceClass(const std::wstring& root, EDeviceClass& deviceClass)
{
    CDeviceFd fd(*this, root);
    if (fd.Get() < 0)
        return false;
    // Only a CD-ROM driver answers this request with a capability mask. A negative result
    // therefore means "not optical" rather than failure, and the block device test below decides
    // between a disk and no answer.
    const int caps = ::ioctl(fd.Get(), CDROM_GET_CAPABILITY, 0);
    if (caps >= 0) {
        deviceClass = (caps & (CDC_DVD | CDC_DVD_R | CDC_DVD_RAM)) ? EDeviceClass::Dvd : EDeviceClass::CdRom;
        return true;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) == 0 && S_ISBLK(st.st_mode)) {
        deviceClass = EDeviceClass::Disk;
        return true;
    }
    return false;
}

bool CDriveDeviceLinuxImpl::GetCurrentProfile(const std::wstring& root, WORD& profile)
{
    CDeviceFd fd(*this, root);
    if (fd.Get() < 0)
        return false;
    // GET CONFIGURATION, RT = 2 (only the feature asked for), starting feature 0 (the
    // profile list), allocation length 8: just the header, whose bytes 6 and 7 hold the
    // current profile.
    std::array<unsigned char, 10> cdb = {0x46, 0x02, 0, 0, 0, 0, 0, 0, 8, 0};
    // The size must agree with the allocation length of 8 in the command block.
    std::array<unsigned char, 8> header{};
    std::array<unsigned char, 32> sense{};
    sg_io_hdr_t io;
    // Fields that are not set below must be zero, since the driver reads the whole structure.
    std::memset(&io, 0, sizeof(io));
    io.interface_id = 'S';
    io.dxfer_direction = SG_DXFER_FROM_DEV;
    io.cmd_len = static_cast<unsigned char>(cdb.size());
    io.cmdp = cdb.data();
    io.dxfer_len = static_cast<unsigned>(header.size());
    io.dxferp = header.data();
    io.mx_sb_len = static_cast<unsigned char>(sense.size());
    io.sbp = sense.data();
    // In milliseconds, so a drive that does not respond holds the caller for about five seconds.
    io.timeout = 5000;
    // The ioctl can succeed although the drive refused the command, so the command's own status is
    // checked as well.
    if (::ioctl(fd.Get(), SG_IO, &io) < 0 || (io.info & SG_INFO_OK_MASK) != SG_INFO_OK)
        return false;
    // resid is the number of bytes not delivered. With a resid of 2 only 6 bytes arrived, and
    // bytes 6 and 7 would still be the zeros they started as.
    if (io.dxfer_len - static_cast<unsigned>(io.resid) < 8)
        return false;
    // The profile is big-endian: bytes 0x00 and 0x10 give 0x0010.
    profile = static_cast<WORD>((header[6] << 8) | header[7]);
    return true;
}

EMediumState CDriveDeviceLinuxImpl::CheckMedium(const std::wstring& root)
{
    CDeviceFd fd(*this, root);
    if (fd.Get() < 0)
        return EMediumState::RequestFailed;
    const int status = ::ioctl(fd.Get(), CDROM_DRIVE_STATUS, CDSL_CURRENT);
    // A drive that cannot report its state counts as a failed request, not as an empty drive.
    if (status < 0 || status == CDS_NO_INFO)
        return EMediumState::RequestFailed;
    // An open tray, a missing disc and a drive still getting ready all become NotReady.
    return status == CDS_DISC_OK ? EMediumState::Present : EMediumState::NotReady;
}

bool CDriveDeviceLinuxImpl::Eject(const std::wstring& root)
{
    CDeviceFd fd(*this, root);
    return fd.Get() >= 0 && ::ioctl(fd.Get(), CDROMEJECT, 0) == 0;
}

std::vector<SDriveRoot> CDriveDeviceLinuxImpl::ListDrives()
{
    std::vector<SDriveRoot> drives;
    for (const auto& e : ReadMountTable(m_mountInfoPath)) {
        const bool network = IsNetworkFsType(e.fsType) || e.source.rfind("//", 0) == 0;
        // A root other than "/" means that only a part of the file system is mounted there.
        const bool block = e.source.rfind("/dev/", 0) == 0 && e.fsType != "squashfs" && e.root == "/";
        if (!network && !block)
            continue; // kernel and memory file systems, bind mounts of folders, packages
        SDriveRoot d;
        d.root = qbwin::Utf8ToWide(e.mountPoint == "/" ? e.mountPoint : e.mountPoint + "/");
        d.driveType = DriveTypeOf(e);
        // A later mount on the same point hides the earlier one.
        bool replaced = false;
        for (auto& existing : drives)
            if (existing.root == d.root) {
                // Overwriting in place keeps the position of the first mount in the list.
                existing = d;
                replaced = true;
            }
        if (!replaced)
            drives.push_back(std::move(d));
    }
    return drives;
}

} // namespace qbdrv
