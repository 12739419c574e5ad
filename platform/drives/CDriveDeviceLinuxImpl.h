#pragma once
// The device layer on Linux: drives are the mount points of the mount table that hold a
// block device or a network or memory file system; kinds come from sysfs and the file
// system type; optical requests go through the CD-ROM ioctls and SG_IO.
//
// The mount table and sysfs are read from paths given to the constructor, so that the
// decisions can be checked against fixture trees.

#include "platform/drives/CDriveDeviceI.h"
#include "platform/drives/MountTable.h"

namespace qbdrv {

class CDriveDeviceLinuxImpl : public CDriveDeviceI {
public:
    explicit CDriveDeviceLinuxImpl(std::string mountInfoPath = "/proc/self/mountinfo",
                                   std::string sysRoot = "/sys");

    bool GetRootOf(const std::wstring& path, std::wstring& root) override;
    bool GetDeviceClass(const std::wstring& root, EDeviceClass& deviceClass) override;
    bool GetCurrentProfile(const std::wstring& root, WORD& profile) override;
    UINT GetSystemDriveType(const std::wstring& root) override;
    EMediumState CheckMedium(const std::wstring& root) override;
    bool Eject(const std::wstring& root) override;
    std::vector<SDriveRoot> ListDrives() override;

    // The drive type of one mount-table entry (no device is opened).
    UINT DriveTypeOf(const SMountEntry& entry) const;
    // The entry mounted exactly at root; false when root is no mount point.
    bool FindEntry(const std::wstring& root, SMountEntry& entry) const;

private:
    // The block device's name in sysfs ("sr0", "sdb1"), empty when source is none.
    std::string BlockName(const std::string& source) const;
    bool IsOpticalBlock(const std::string& name) const;
    bool IsRemovableBlock(const std::string& name) const;
    // The whole-disk name of a partition ("sdb1" -> "sdb"), or name itself.
    std::string DiskOf(const std::string& name) const;

    std::string m_mountInfoPath;
    std::string m_sysRoot;
};

// Whether a file system type names a network, a memory or an optical file system.
bool IsNetworkFsType(const std::string& fsType);
bool IsMemoryFsType(const std::string& fsType);
bool IsOpticalFsType(const std::string& fsType);

} // namespace qbdrv
