#pragma once
// One drive for the scanning benchmarks: a folder standing for a mount point with a fixed
// volume, so that a scan does not depend on what the machine's root file system lets
// itself be read as (containers often have no readable volume behind "/").

#include "model/origins/CVQVolumeServiceI.h"

#include <string>

namespace qbbench {

class CBenchVolumeService : public CVQVolumeServiceI {
public:
    // root: the folder, ending with '/'.
    explicit CBenchVolumeService(std::wstring root) : m_root(std::move(root)) {}

    bool GetRootOf(const std::wstring& path, std::wstring& root) override
    {
        if (!(path + L"/").starts_with(m_root))
            return false;
        root = m_root;
        return true;
    }
    bool ReadVolumeInfo(const std::wstring& root, SVolumeInfo& info) override
    {
        info.label = L"BENCH";
        info.serial = 0x0BE4C400;
        return root == m_root;
    }
    DWORD GetDriveKind(const std::wstring&) override { return kDriveFixed; }
    UINT GetSystemDriveType(const std::wstring&) override { return kDriveFixed; }
    bool IsMediaPresent(const std::wstring& root) override { return root == m_root; }
    void GetLogicalDriveList(bool, UINT, std::vector<std::wstring>& roots) override { roots = {m_root}; }

private:
    std::wstring m_root;
};

} // namespace qbbench
