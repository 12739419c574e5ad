#include "testsupport/model/CVolumeServiceTestDouble.h"

#include <memory>

namespace {

std::wstring WithSlash(std::wstring root)
{
    if (root.empty() || root.back() != L'/')
        root += L'/';
    return root;
}

// Installs and removes a non-owning pointer to the double.
struct SNoDelete {
    void operator()(CVQVolumeServiceI*) const {}
};

} // namespace

CVolumeServiceTestDouble::CVolumeServiceTestDouble()
{
    SetVolumeService(CVQVolumeServicePtr(this, SNoDelete{}));
}

CVolumeServiceTestDouble::~CVolumeServiceTestDouble()
{
    SetVolumeService(nullptr);
}

void CVolumeServiceTestDouble::SetDrive(SDrive drive)
{
    drive.root = WithSlash(drive.root);
    for (SDrive& existing : m_drives) {
        if (existing.root == drive.root) {
            existing = std::move(drive);
            return;
        }
    }
    m_drives.push_back(std::move(drive));
}

void CVolumeServiceTestDouble::RemoveDrive(const std::wstring& root)
{
    const std::wstring key = WithSlash(root);
    std::erase_if(m_drives, [&](const SDrive& d) { return d.root == key; });
}

const CVolumeServiceTestDouble::SDrive* CVolumeServiceTestDouble::Find(const std::wstring& root) const
{
    const std::wstring key = WithSlash(root);
    for (const SDrive& d : m_drives) {
        if (d.root == key)
            return &d;
    }
    return nullptr;
}

bool CVolumeServiceTestDouble::GetRootOf(const std::wstring& path, std::wstring& root)
{
    const std::wstring probe = WithSlash(path);
    const SDrive* best = nullptr;
    for (const SDrive& d : m_drives) {
        if (probe.compare(0, d.root.size(), d.root) == 0 && (!best || d.root.size() > best->root.size()))
            best = &d;
    }
    if (!best)
        return false;
    root = best->root;
    return true;
}

bool CVolumeServiceTestDouble::ReadVolumeInfo(const std::wstring& root, SVolumeInfo& info)
{
    const SDrive* d = Find(root);
    if (d)
        ++volumeReads[d->root];
    if (!d || !d->readable || !d->media)
        return false;
    info.label = d->label;
    info.serial = d->serial;
    return true;
}

DWORD CVolumeServiceTestDouble::GetDriveKind(const std::wstring& root)
{
    const SDrive* d = Find(root);
    return d ? d->driveKind : 0;
}

UINT CVolumeServiceTestDouble::GetSystemDriveType(const std::wstring& root)
{
    const SDrive* d = Find(root);
    return d ? d->systemType : 1;
}

bool CVolumeServiceTestDouble::IsMediaPresent(const std::wstring& root)
{
    const SDrive* d = Find(root);
    return d && d->media;
}

void CVolumeServiceTestDouble::GetLogicalDriveList(bool onlyOfOneType, UINT driveType, std::vector<std::wstring>& roots)
{
    roots.clear();
    for (const SDrive& d : m_drives) {
        if (!onlyOfOneType || d.systemType == driveType)
            roots.push_back(d.root);
    }
}
