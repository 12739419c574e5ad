#include "scan/origins/AudioCDRoots.h"

#include "scan/accessors/ScanAccessors.h"
#include "scan/cdaudio/CVQCDAudioInfo.h"

#include "model/origins/CVQInfOriginCDAImpl.h"
#include "model/origins/CVQVolumeServiceI.h"

#include "platform/drives/CDriveDeviceI.h"
#include "platform/win/StrConv.h"

#include <sys/stat.h>

namespace {

bool IsBlockDevice(const std::wstring& path)
{
    struct stat st{};
    return ::stat(qbwin::WideToUtf8(path).c_str(), &st) == 0 && S_ISBLK(st.st_mode);
}

} // namespace

bool ProbeAudioCDRoot(const std::wstring& path, CVQInfOriginPtr& origin)
{
    // A folder on a disc is read through its file system, whatever else the disc holds.
    if (!IsBlockDevice(path) && !VQAcc::IsDriveRootPath(path))
        return false;
    // Only a CD drive holds an audio disc: any other drive root is read as a file system
    // without asking its device for a table of contents.
    if (!IsBlockDevice(path) && GetVolumeService()->GetSystemDriveType(path) != CVQVolumeServiceI::kDriveCdrom)
        return false;
    std::wstring root = path;
    if (root.size() > 1 && root.back() == L'/')
        root.pop_back();
    CVQCDAudioInfo disc;
    if (disc.Open(root) != S_OK)
        return false;
    origin = std::make_shared<CVQInfOriginCDAImpl>(disc.GetDiscId(), DRIVE_CDROM, root, L"Audio CD");
    return true;
}
