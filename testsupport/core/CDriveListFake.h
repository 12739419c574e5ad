#pragma once
// A device layer whose drives are the listed roots (temporary folders standing for mount
// points, each with a trailing '/'): a path belongs to the longest root it lies in, every
// medium is present, nothing answers device questions or ejects. Header only.

#include "platform/drives/CDriveDeviceI.h"

#include <string>
#include <vector>

class CDriveListFake : public qbdrv::CDriveDeviceI {
public:
    std::vector<qbdrv::SDriveRoot> drives;

    bool GetRootOf(const std::wstring& path, std::wstring& root) override
    {
        std::size_t best = 0;
        const std::wstring folder = path.empty() || path.back() == L'/' ? path : path + L'/';
        for (const auto& drive : drives)
            if (folder.rfind(drive.root, 0) == 0 && drive.root.size() > best) {
                root = drive.root;
                best = drive.root.size();
            }
        return best > 0;
    }
    bool GetDeviceClass(const std::wstring&, qbdrv::EDeviceClass&) override { return false; }
    bool GetCurrentProfile(const std::wstring&, WORD&) override { return false; }
    UINT GetSystemDriveType(const std::wstring& root) override
    {
        for (const auto& drive : drives)
            if (drive.root == root)
                return drive.driveType;
        return DRIVE_NO_ROOT_DIR;
    }
    qbdrv::EMediumState CheckMedium(const std::wstring&) override { return qbdrv::EMediumState::Present; }
    bool Eject(const std::wstring&) override { return false; }
    std::vector<qbdrv::SDriveRoot> ListDrives() override { return drives; }
};
