#include "model/origins/InfOriginHelpers.h"

#include "model/origins/CVQInfOriginFactory.h"
#include "model/origins/CVQVolumeServiceI.h"
#include "model/origins/OriginPaths.h"

#include "core/drives/VQDriveHelpers.h"
#include "core/text/VQStrHelpers.h"

#include <cwchar>

namespace {

struct SSpaceKind {
    const wchar_t* spaceName;
    LONG kind;
};

constexpr SSpaceKind kSpaceKinds[] = {{L"ISPDSpaceFS", kInfOriginFS}, {L"ISPDSpaceWNet", kInfOriginWNet}};

// Every path is read by the file-system scan space.
constexpr const wchar_t* kSpaceNameOfEveryPath = L"ISPDSpaceFS";

constexpr const wchar_t* kUnknownSerialText = L"0000-0000";

} // namespace

bool CompareInfOrigins(const CVQInfOriginI& a, const CVQInfOriginI& b, DWORD flags)
{
    if ((flags & kCmpOriginLabel) && !EqualsNoCase(a.GetLabel(), b.GetLabel()))
        return false;
    if ((flags & kCmpOriginSerial) && !EqualsNoCase(a.GetSerialText(), b.GetSerialText()))
        return false;
    // A volume whose serial could not be read is stored with serial 0, which tells two such
    // volumes of the file system apart by nothing: they are one medium only in one place.
    // Network shares, which have no serial at all, keep their own rules.
    const auto unknownSerial = [](const CVQInfOriginI& origin) {
        return origin.GetKind() == kInfOriginFS && origin.GetDriveKind() != CVQVolumeServiceI::kDriveRemote &&
               origin.GetSerialText() == kUnknownSerialText;
    };
    if ((flags & kCmpOriginSerial) && unknownSerial(a) && unknownSerial(b))
        flags |= kCmpOriginRoot;
    if ((flags & kCmpOriginDriveKind) && !IsSameDriveKind(a.GetDriveKind(), b.GetDriveKind()))
        return false;
    if ((flags & kCmpOriginRoot) &&
        !EqualsNoCase(GetOriginDriveRoot(a.GetRootPath()), GetOriginDriveRoot(b.GetRootPath())))
        return false;
    return true;
}

HRESULT CreateInfOriginForPath(const std::wstring& path, CVQInfOriginPtr& origin)
{
    for (const SSpaceKind& entry : kSpaceKinds) {
        if (std::wcscmp(entry.spaceName, kSpaceNameOfEveryPath) == 0)
            return CVQInfOriginFactory::Instance().CreateForPath(entry.kind, path, origin);
    }
    return E_FAIL;
}
