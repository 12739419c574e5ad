#pragma once
// The machine's drives and volumes for the origins: mount points from the mount table,
// label and Windows-compatible serial from the file system, drive kinds from the device
// requests (core's drive helpers and the platform's volume reader).

#include "model/origins/CVQVolumeServiceI.h"

class CVQVolumeServiceSystemImpl : public CVQVolumeServiceI {
public:
    bool GetRootOf(const std::wstring& path, std::wstring& root) override;
    // Serial 0 for a file system without a Windows-style serial.
    bool ReadVolumeInfo(const std::wstring& root, SVolumeInfo& info) override;
    DWORD GetDriveKind(const std::wstring& root) override;
    UINT GetSystemDriveType(const std::wstring& root) override;
    bool IsMediaPresent(const std::wstring& root) override;
    void GetLogicalDriveList(bool onlyOfOneType, UINT driveType, std::vector<std::wstring>& roots) override;
};
