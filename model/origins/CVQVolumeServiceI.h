#pragma once
// What the information origins ask of the machine's drives and volumes: the drive root
// (mount point) that holds a path, the label and Windows-compatible serial of the volume
// in it, its drive kind and system drive type, whether it holds media, and the present
// drive roots. The item model does no system calls itself: the system implementation
// (CVQVolumeServiceSystemImpl) sits over the drive helpers of core and is installed at
// start-up (SetVolumeService); tests install their own.

#include "platform/win/WinTypes.h"

#include <memory>
#include <string>
#include <vector>

class CVQVolumeServiceI {
public:
    // System drive types (what the system reports for a drive's root).
    static constexpr UINT kDriveRemovable = 2;
    static constexpr UINT kDriveFixed = 3;
    static constexpr UINT kDriveRemote = 4;
    static constexpr UINT kDriveCdrom = 5;
    // Every optical drive kind beyond the CD-ROM type carries this bit.
    static constexpr DWORD kOpticalKindBit = 0x10000;

    struct SVolumeInfo {
        std::wstring label;
        DWORD serial = 0;
    };

    virtual ~CVQVolumeServiceI() = default;
    // The root of the drive that holds path: a mount point with a trailing '/'. False
    // when no mount point holds it.
    virtual bool GetRootOf(const std::wstring& path, std::wstring& root) = 0;
    // Label and serial of the volume mounted at root; false when it cannot be read.
    virtual bool ReadVolumeInfo(const std::wstring& root, SVolumeInfo& info) = 0;
    // The drive kind of root (a system drive type, or an optical kind with the bit 0x10000).
    virtual DWORD GetDriveKind(const std::wstring& root) = 0;
    virtual UINT GetSystemDriveType(const std::wstring& root) = 0;
    virtual bool IsMediaPresent(const std::wstring& root) = 0;
    // Empties roots, then every drive root in mount order (only those of driveType when
    // onlyOfOneType).
    virtual void GetLogicalDriveList(bool onlyOfOneType, UINT driveType, std::vector<std::wstring>& roots) = 0;
};

using CVQVolumeServicePtr = std::shared_ptr<CVQVolumeServiceI>;

// Installs the process-wide service (null: the system's again). Safe from any thread;
// callers that already hold the previous service keep it alive.
void SetVolumeService(const CVQVolumeServicePtr& service);
// The installed service; the system's (CVQVolumeServiceSystemImpl) when none is.
CVQVolumeServicePtr GetVolumeService();
