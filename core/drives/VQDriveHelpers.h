#pragma once
// Drives and media: the kind of a drive (optical media told apart by their current
// profile), its name, whether a medium is present, ejecting, the list of drives.
// Every helper takes the device layer it asks; the forms without one ask the machine's.

#include "platform/drives/CDriveDeviceI.h"

#include <string>
#include <vector>

// Drive kinds: the system drive types 2 to 6, and the program's own optical kinds.
constexpr DWORD VQ_DRIVE_CD = 0x10001;
constexpr DWORD VQ_DRIVE_DVD = 0x10002;
constexpr DWORD VQ_DRIVE_CDROM = 0x10003;
constexpr DWORD VQ_DRIVE_CDR = 0x10004;
constexpr DWORD VQ_DRIVE_CDRW = 0x10005;
constexpr DWORD VQ_DRIVE_DVDROM = 0x10006;
constexpr DWORD VQ_DRIVE_DVDR = 0x10007;
constexpr DWORD VQ_DRIVE_DVDRW = 0x10008;
constexpr DWORD VQ_DRIVE_DVDPRW = 0x10009;
constexpr DWORD VQ_DRIVE_DVDPR_DL = 0x1000A;
constexpr DWORD VQ_DRIVE_OPTICAL_BIT = 0x10000;

// The machine's device layer (made on first use, safe from any thread).
qbdrv::CDriveDeviceI& GetMachineDriveDevice();

// 0x10001 for a CD device, 0x10002 for a DVD device, 3 for a disk; false otherwise.
bool GetOpticalDeviceKind(const std::wstring& path, DWORD& kind, qbdrv::CDriveDeviceI& device);
bool GetCurrentProfile(const std::wstring& path, WORD& profile, qbdrv::CDriveDeviceI& device);
DWORD GetDriveKind(const std::wstring& root, qbdrv::CDriveDeviceI& device);
DWORD GetDriveKind(const std::wstring& root);
// Equal kinds, or both optical (5 or any kind with the bit 0x10000).
bool IsSameDriveKind(DWORD a, DWORD b);
// "Unknown" for a kind not in the table.
std::wstring GetDriveKindName(DWORD kind);
bool IsMediaPresent(const std::wstring& path, qbdrv::CDriveDeviceI& device);
bool IsMediaPresent(const std::wstring& path);
bool EjectMedia(const std::wstring& path, qbdrv::CDriveDeviceI& device);
bool EjectMedia(const std::wstring& path);
// Empties list, then fills it with every drive root (mount point with a trailing '/'), in
// mount order, or only the roots of drives of driveType.
void GetLogicalDriveList(bool onlyOfOneType, UINT driveType, std::vector<std::wstring>& list,
                         qbdrv::CDriveDeviceI& device);
void GetLogicalDriveList(bool onlyOfOneType, UINT driveType, std::vector<std::wstring>& list);
// The folders of the system's pseudo file systems (/proc, /sys, /dev, /run), which hold no
// files of a medium: a scan is never offered them. True for those folders and anything
// below them (a trailing '/' does not count).
bool IsPseudoFileSystemPath(const std::wstring& path);
