/*
 * Works out a volume's root name and makes its copy at the drive root, which keeps serial, drive
 * kind and label.
 */
#include "model/origins/CVQInfOriginFSImpl.h"

#include "model/origins/OriginPaths.h"

bool CVQInfOriginFSImpl::GetRootName(std::wstring& name) const
{
    std::wstring root = GetRootPath();
    if (root.size() >= 2 && root[0] == L'\\' && root[1] == L'\\') {
        if (root.back() == L'\\')
            root.pop_back();
        name = root.substr(root.rfind(L'\\') + 1);
        return true;
    }
    name = std::move(root);
    return true;
}

bool CVQInfOriginFSImpl::CloneAtDriveRoot(CVQInfOriginPtr& clone) const
{
    clone = std::make_shared<CVQInfOriginFSImpl>(GetSerial(), GetDriveKind(), GetOriginDriveRoot(GetRootPath()),
                                                 GetLabel());
    return true;
}
