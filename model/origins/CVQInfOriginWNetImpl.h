#pragma once
// The origin of a network share (kind 22): the drive kind is the system drive type; it has
// no root name and no clone at a drive root.

#include "model/origins/CVQInfOriginBaseImpl.h"

class CVQInfOriginWNetImpl : public CVQInfOriginBaseImpl {
public:
    CVQInfOriginWNetImpl() = default;
    CVQInfOriginWNetImpl(DWORD serial, DWORD driveType, std::wstring rootPath, std::wstring label)
        : CVQInfOriginBaseImpl(serial, driveType, std::move(rootPath), std::move(label))
    {
    }

    bool GetRootName(std::wstring&) const override { return false; }
    bool CloneAtDriveRoot(CVQInfOriginPtr&) const override { return false; }
    LONG GetKind() const override { return kInfOriginWNet; }
};
