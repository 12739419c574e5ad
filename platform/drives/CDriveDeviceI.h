#pragma once
// The device requests that the drive helpers make, behind one interface so that their
// decisions can be tested with a fake device. A drive is named by its root: a mount
// point with a trailing '/'.

#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

// System drive types (what the system reports for a drive's root).
constexpr UINT DRIVE_UNKNOWN = 0;
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_REMOTE = 4;
constexpr UINT DRIVE_CDROM = 5;
constexpr UINT DRIVE_RAMDISK = 6;

namespace qbdrv {

// What a device answers when asked for its media types.
enum class EDeviceClass { CdRom, Dvd, Disk };

// The answer of the medium check.
enum class EMediumState { Present, NotReady, RequestFailed };

struct SDriveRoot {
    std::wstring root; // mount point with a trailing '/'
    UINT driveType = DRIVE_UNKNOWN;
};

class CDriveDeviceI {
public:
    virtual ~CDriveDeviceI() = default;
    // The root of the drive that holds path (the mount point, with a trailing '/'); false
    // when no mount point holds it.
    virtual bool GetRootOf(const std::wstring& path, std::wstring& root) = 0;
    // False when the device does not answer (no device, no access, not a disk at all).
    virtual bool GetDeviceClass(const std::wstring& root, EDeviceClass& deviceClass) = 0;
    // The current profile of an optical medium (GET CONFIGURATION); false on failure.
    virtual bool GetCurrentProfile(const std::wstring& root, WORD& profile) = 0;
    // The system's drive type of the root; DRIVE_NO_ROOT_DIR when it is no mount point.
    virtual UINT GetSystemDriveType(const std::wstring& root) = 0;
    // Asks the drive whether its medium is accessible, without spinning it up.
    virtual EMediumState CheckMedium(const std::wstring& root) = 0;
    virtual bool Eject(const std::wstring& root) = 0;
    // Every drive of the machine, in mount order.
    virtual std::vector<SDriveRoot> ListDrives() = 0;
};

} // namespace qbdrv
