/*
 * Answers questions about drives by turning a path into its drive root and asking the device layer
 * for the rest. GetDriveKind narrows its answer in steps, from the device class to the profile of
 * the medium, and keeps the coarser kind when a step gives nothing. The presence check likewise
 * falls back to looking for the path when the device cannot answer. The forms without a device
 * argument pass on the one shared device object.
 */
#include "core/drives/VQDriveHelpers.h"

#include "core/errors/VQError.h"
#include "core/text/VQTableLookup.h"
#include "platform/drives/CDriveDeviceLinuxImpl.h"
#include "platform/win/StrConv.h"

#include <filesystem>
#include <string_view>

namespace {

// Current profile of the medium (as the drive reports it) to drive kind.
const SKeyTableEntry kProfileKinds[] = {
    {0x08, VQ_DRIVE_CDROM},  {0x09, VQ_DRIVE_CDR},   {0x0A, VQ_DRIVE_CDRW},     {0x10, VQ_DRIVE_DVDROM},
    {0x11, VQ_DRIVE_DVDR},   {0x13, VQ_DRIVE_DVDRW}, {0x1A, VQ_DRIVE_DVDPRW},   {0x2B, VQ_DRIVE_DVDPR_DL},
    {0x1B, VQ_DRIVE_DVDR},   {-1, -1},
};

const SNameTableEntry kKindNames[] = {
    {2, L"Removable Disk"},
    {3, L"Hard Drive"},
    {4, L"Network Drive"},
    {5, L"Compact disc"},
    {6, L"RAM disc"},
    {VQ_DRIVE_CDROM, L"CD-ROM"},
    {VQ_DRIVE_CDR, L"CD-R"},
    {VQ_DRIVE_CDRW, L"CD-RW"},
    {VQ_DRIVE_DVDROM, L"DVD-ROM"},
    {VQ_DRIVE_DVDR, L"DVD-R"},
    {VQ_DRIVE_DVDRW, L"DVD-RW"},
    {VQ_DRIVE_DVDPRW, L"DVD+RW"},
    {VQ_DRIVE_CD, L"CD Disc"},
    {VQ_DRIVE_DVD, L"DVD Disc"},
    {VQ_DRIVE_DVDPR_DL, L"DVD+R DL"},
    {0, L"Unknown"},
    {0, nullptr},
};

bool PathExists(const std::wstring& path)
{
    // With the error_code overload a failed status query does not throw; it counts as "does not
    // exist".
    std::error_code ec;
    return std::filesystem::exists(qbwin::WideToUtf8(path), ec);
}

} // namespace

qbdrv::CDriveDeviceI& GetMachineDriveDevice()
{
    static qbdrv::CDriveDeviceLinuxImpl device;
    return device;
}

// kind is written only when the result is true, so callers must not read it after a false.
bool GetOpticalDeviceKind(const std::wstring& path, DWORD& kind, qbdrv::CDriveDeviceI& device)
{
    std::wstring root;
    qbdrv::EDeviceClass cls{};
    if (!device.GetRootOf(path, root) || !device.GetDeviceClass(root, cls))
        return false;
    switch (cls) {
    case qbdrv::EDeviceClass::CdRom: kind = VQ_DRIVE_CD; return true;
    case qbdrv::EDeviceClass::Dvd: kind = VQ_DRIVE_DVD; return true;
    case qbdrv::EDeviceClass::Disk: kind = DRIVE_FIXED; return true;
    }
    return false;
}

bool GetCurrentProfile(const std::wstring& path, WORD& profile, qbdrv::CDriveDeviceI& device)
{
    std::wstring root;
    return device.GetRootOf(path, root) && device.GetCurrentProfile(root, profile);
}

// Example: a DVD device first gives VQ_DRIVE_DVD; if its current profile is 0x2B, the table
// refines this to VQ_DRIVE_DVDPR_DL. With an unreadable profile, or one not in the table, the
// answer remains VQ_DRIVE_DVD.
DWORD GetDriveKind(const std::wstring& root, qbdrv::CDriveDeviceI& device)
{
    DWORD kind = 0;
    if (!GetOpticalDeviceKind(root, kind, device))
        return device.GetSystemDriveType(root);
    // A disk has no optical profile to ask for, so DRIVE_FIXED is final here.
    if (kind != VQ_DRIVE_CD && kind != VQ_DRIVE_DVD)
        return kind;
    WORD profile = 0;
    if (!GetCurrentProfile(root, profile, device))
        return kind;
    std::int32_t refined = 0;
    if (LookupValueByKey(profile, kProfileKinds, refined))
        return static_cast<DWORD>(refined);
    return kind;
}

DWORD GetDriveKind(const std::wstring& root)
{
    return GetDriveKind(root, GetMachineDriveDevice());
}

bool IsSameDriveKind(DWORD a, DWORD b)
{
    if (a == b)
        return true;
    // DRIVE_CDROM is the system's own type and lacks the optical bit, so it is tested by value.
    // Thus 5 and 0x10007 count as the same kind, while 3 and 5 do not.
    const auto optical = [](DWORD k) { return k == DRIVE_CDROM || (k & VQ_DRIVE_OPTICAL_BIT) != 0; };
    return optical(a) && optical(b);
}

std::wstring GetDriveKindName(DWORD kind)
{
    const wchar_t* name = nullptr;
    if (LookupNameById(static_cast<std::int32_t>(kind), kKindNames, name))
        return name;
    return L"Unknown";
}

bool IsMediaPresent(const std::wstring& path, qbdrv::CDriveDeviceI& device)
{
    try {
        std::wstring root;
        if (!device.GetRootOf(path, root))
            return false;
        // For a network drive the device is not asked about a medium; whether the path can be
        // reached decides.
        if (device.GetSystemDriveType(root) == DRIVE_REMOTE)
            return PathExists(path);
        switch (device.CheckMedium(root)) {
        case qbdrv::EMediumState::Present: return true;
        case qbdrv::EMediumState::NotReady: return false;
        // A failed request says nothing about the medium, unlike NotReady, which is a definite no;
        // the path check below settles it.
        case qbdrv::EMediumState::RequestFailed: break;
        }
        return PathExists(path);
    } catch (const CVQError&) {
        return false;
    }
}

bool IsPseudoFileSystemPath(const std::wstring& path)
{
    for (const std::wstring_view folder : {L"/proc", L"/sys", L"/dev", L"/run"}) {
        // The prefix must end at a folder boundary: "/dev" and "/dev/sda" match, "/development"
        // does not. A path shorter than the folder already fails the compare, so the index after
        // it stays within the string.
        if (path.compare(0, folder.size(), folder) == 0 &&
            (path.size() == folder.size() || path[folder.size()] == L'/'))
            return true;
    }
    return false;
}

bool IsMediaPresent(const std::wstring& path)
{
    return IsMediaPresent(path, GetMachineDriveDevice());
}

bool EjectMedia(const std::wstring& path, qbdrv::CDriveDeviceI& device)
{
    std::wstring root;
    return device.GetRootOf(path, root) && device.Eject(root);
}

bool EjectMedia(const std::wstring& path)
{
    return EjectMedia(path, GetMachineDriveDevice());
}

void GetLogicalDriveList(bool onlyOfOneType, UINT driveType, std::vector<std::wstring>& list,
                         qbdrv::CDriveDeviceI& device)
{
    list.clear();
    for (const auto& d : device.ListDrives())
        if (!onlyOfOneType || d.driveType == driveType)
            list.push_back(d.root);
}

void GetLogicalDriveList(bool onlyOfOneType, UINT driveType, std::vector<std::wstring>& list)
{
    GetLogicalDriveList(onlyOfOneType, driveType, list, GetMachineDriveDevice());
}
