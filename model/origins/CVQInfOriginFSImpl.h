#pragma once
// The origin of a local, removable or optical volume (kind 21). Its root name is the root
// path itself, or the share or folder name of a UNC root path.

#include "model/origins/CVQInfOriginBaseImpl.h"

class CVQInfOriginFSImpl : public CVQInfOriginBaseImpl {
public:
    CVQInfOriginFSImpl() = default;
    CVQInfOriginFSImpl(DWORD serial, DWORD driveKind, std::wstring rootPath, std::wstring label)
        : CVQInfOriginBaseImpl(serial, driveKind, std::move(rootPath), std::move(label))
    {
    }

    bool GetRootName(std::wstring& name) const override;
    bool CloneAtDriveRoot(CVQInfOriginPtr& clone) const override;
    LONG GetKind() const override { return kInfOriginFS; }
};
