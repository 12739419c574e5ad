#pragma once
// Drives for origin and locating tests: each drive is a real folder (a temporary folder
// stands for a mount point) with the volume the test says is in it. Installed as the
// process-wide volume service for the life of the object.

#include "model/origins/CVQVolumeServiceI.h"

#include <map>
#include <string>
#include <vector>

class CVolumeServiceTestDouble : public CVQVolumeServiceI {
public:
    struct SDrive {
        std::wstring root; // folder path; a trailing '/' is added
        std::wstring label;
        DWORD serial = 0;
        DWORD driveKind = kDriveFixed;
        UINT systemType = kDriveFixed;
        bool media = true;
        bool readable = true; // false: the volume cannot be read
    };

    CVolumeServiceTestDouble();
    ~CVolumeServiceTestDouble() override;

    // Adds or replaces the drive of that root; drives are listed in the order first added.
    void SetDrive(SDrive drive);
    void RemoveDrive(const std::wstring& root);

    bool GetRootOf(const std::wstring& path, std::wstring& root) override;
    bool ReadVolumeInfo(const std::wstring& root, SVolumeInfo& info) override;
    DWORD GetDriveKind(const std::wstring& root) override;
    UINT GetSystemDriveType(const std::wstring& root) override;
    bool IsMediaPresent(const std::wstring& root) override;
    void GetLogicalDriveList(bool onlyOfOneType, UINT driveType, std::vector<std::wstring>& roots) override;

    // Volume reads per drive root, to show which drives were probed.
    std::map<std::wstring, int> volumeReads;

private:
    const SDrive* Find(const std::wstring& root) const;
    std::vector<SDrive> m_drives;
};
