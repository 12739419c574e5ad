/*
 * Finds an item's file on the drives present now and opens it there. Locate works out the stored
 * physical path, tries it on its origin medium and then searches the other drives; its result
 * carries the old and new drive roots. The open functions turn those roots into a string
 * processor, which the accessor factory receives so that the accessor's stored paths lead to the
 * present drive. The accessor then opens the parent storage, in which the element is opened or
 * bound by its name.
 */
#include "model/access/ISLocate.h"

#include "model/access/CAccessorFactory.h"
#include "model/access/CStrProcSubstDiscPathImpl.h"
#include "model/access/CVQStrProcNullImpl.h"
#include "model/access/ISAccessHelpers.h"
#include "model/access/ISPhysicalPath.h"
#include "model/helpers/ISAttrHelpers.h"
#include "model/helpers/ISNameHelpers.h"
#include "model/item/ISParentChain.h"
#include "model/item/VQISAttrNames.h"
#include "model/origins/CVQVolumeServiceI.h"
#include "model/origins/ISInfoOrigin.h"
#include "model/origins/InfOriginHelpers.h"
#include "model/origins/OriginPaths.h"

#include "core/drives/VQDriveHelpers.h"
#include "core/errors/VQError.h"
#include "core/files/VQPathHelpers.h"

namespace {

// At the stored place everything must agree, the drive root included.
constexpr DWORD kFlagsOriginMedium = kCmpOriginSerial | kCmpOriginLabel | kCmpOriginDriveKind | kCmpOriginRoot;
// The root is left out because a disc found on another drive has a different one; the label is not
// compared either.
constexpr DWORD kFlagsOtherDrives = kCmpOriginSerial | kCmpOriginDriveKind;

// Where a file was found: its path and, when it is on another drive, the drive root it
// was stored under and the drive root that holds it now.
struct SLocated {
    std::wstring path;
    // Empty when the file was found at its stored place; the open functions take that as the sign
    // that no path needs rewriting.
    std::wstring storedRoot;
    std::wstring driveRoot;
};

bool IsOpticalKind(DWORD kind)
{
    return IsSameDriveKind(kind, CVQVolumeServiceI::kDriveCdrom);
}

// Folds the optical kinds into one class, so a disc scanned in one kind of optical drive can match
// in another. Other kinds are compared as they are.
UINT DriveTypeClass(DWORD kind)
{
    return IsOpticalKind(kind) ? CVQVolumeServiceI::kDriveCdrom : static_cast<UINT>(kind);
}

bool IsNetworkOrigin(const CVQInfOriginI& origin)
{
    return origin.GetKind() == kInfOriginWNet || origin.GetDriveKind() == CVQVolumeServiceI::kDriveRemote;
}

// Filters drives from cheap to costly: first by drive type, then by reading the volume's origin,
// and last by looking for the file. A matching volume that lacks the file does not end the search.
// CVQErrors pass on to the callers, which turn them into false.
bool FindOnOtherDrives(const CVQInfOriginI& origin, const std::wstring& path, DWORD flags, SLocated& located)
{
    CVQVolumeServicePtr service = GetVolumeService();
    std::vector<std::wstring> drives;
    service->GetLogicalDriveList(false, 0, drives);
    // The stored root path alone does not show where a mount point ends, so there may be several
    // candidate roots, tried in turn on each matching drive.
    const std::vector<std::wstring> storedRoots = GetOriginDriveRootCandidates(origin.GetRootPath());
    const bool network = IsNetworkOrigin(origin);
    for (const std::wstring& drive : drives) {
        const UINT driveType = service->GetSystemDriveType(drive);
        if (driveType == CVQVolumeServiceI::kDriveRemote && !network)
            continue;
        if ((flags & kCmpOriginDriveKind) && DriveTypeClass(driveType) != DriveTypeClass(origin.GetDriveKind()))
            continue;
        CVQInfOriginPtr current;
        if (FAILED(CreateInfOriginForPath(drive, current)) || !CompareInfOrigins(origin, *current, flags))
            continue;
        for (const std::wstring& storedRoot : storedRoots) {
            std::wstring candidate;
            // With the stored root "E:\" and the drive "/media/disc/", "E:\docs\a.txt" is looked
            // for as "/media/disc/docs/a.txt". A candidate root that the path does not begin with
            // is passed over.
            if (ReplaceOriginDriveRoot(path, storedRoot, drive, candidate) && PathExistsEx(candidate)) {
                located = {std::move(candidate), storedRoot, drive};
                return true;
            }
        }
    }
    return false;
}

bool Locate(const CVQISPtr& item, SLocated& located)
{
    try {
        std::wstring path;
        // The checked variant fails for an item whose medium is not direct, which is why an
        // archive member is not located here; OpenISMemberStorage locates its archive instead.
        if (FAILED(GetISPhysicalPathChecked(item, nullptr, path)))
            return false;
        CVQInfOriginPtr origin;
        VQVerify(GetISInfoOrigin(item, origin));
        if (IsFileOnOriginMedium(*origin, path)) {
            // Both roots stay empty, as nothing has moved.
            located = {path, std::wstring(), std::wstring()};
            return true;
        }
        return FindOnOtherDrives(*origin, path, kFlagsOtherDrives, located);
    } catch (const CVQError&) {
        return false;
    }
}

// The item's name inside its storage, refused when it would lead out of it.
std::wstring SafeElementName(const std::wstring& name)
{
    // An empty name is refused as well, though IsSafePathPart accepts it: an element cannot be
    // opened or bound without a name.
    if (name.empty() || !IsSafePathPart(name, L"/"))
        throw CVQError(E_FAIL, L"The catalogue is damaged: an item name leads out of its folder.");
    return name;
}

} // namespace

bool LocateISFile(const CVQISPtr& item, std::wstring* path)
{
    SLocated located;
    if (!Locate(item, located))
        return false;
    if (path)
        *path = std::move(located.path);
    return true;
}

bool IsFileOnOriginMedium(const CVQInfOriginI& origin, const std::wstring& path)
{
    try {
        // A missing path is ruled out before the volume's origin is read.
        if (!PathExistsEx(path))
            return false;
        CVQInfOriginPtr current;
        return SUCCEEDED(CreateInfOriginForPath(path, current)) && CompareInfOrigins(origin, *current, kFlagsOriginMedium);
    } catch (const CVQError&) {
        return false;
    }
}

bool FindFileOnOtherDrives(const CVQInfOriginI& origin, const std::wstring& path, DWORD flags, std::wstring& found)
{
    try {
        SLocated located;
        if (!FindOnOtherDrives(origin, path, flags, located))
            return false;
        found = std::move(located.path);
        return true;
    } catch (const CVQError&) {
        return false;
    }
}

// Locates the item first, then makes an accessor whose processor rewrites the stored paths to
// match. A CVQError on the way gives E_FAIL whatever its own code, while a failure of
// OpenParentStorage keeps its code.
HRESULT OpenISAccessorOnMedia(const CVQISPtr& item, VQAcc::CAccessorPtr& accessor,
                              std::shared_ptr<CVQStorageI>& storage)
{
    try {
        std::wstring physical;
        ThrowIfFailed(GetISPhysicalPath(item, nullptr, physical));
        SLocated located;
        VQVerify(Locate(item, located));

        CVQStrProcPtr processor;
        // The stored paths need rewriting only if the file was found under another root and the
        // resulting path really differs.
        if (located.path == physical || located.storedRoot.empty())
            processor = std::make_shared<CVQStrProcNullImpl>();
        else
            processor = std::make_shared<VQAcc::CStrProcSubstDiscPathImpl>(located.storedRoot, located.driveRoot);

        std::wstring code;
        VQVerify(FindISAccessorCode(item, code));
        VQAcc::CAccessorPtr made;
        VQVerify(VQAcc::CAccessorFactory::Instance().CreateAccessor(code, item, processor, made));
        const HRESULT hr = made->OpenParentStorage(storage);
        // VQ_S_ACC_STORAGE_IS_ITEM is positive and counts as success, so it must reach the caller
        // unchanged.
        if (hr >= 0)
            accessor = std::move(made);
        return hr;
    } catch (const CVQError&) {
        return E_FAIL;
    }
}

HRESULT OpenISFile(const CVQISPtr& item, VQAcc::CAccessorPtr& accessor, std::shared_ptr<CVQFileI>& file)
{
    std::shared_ptr<CVQStorageI> storage;
    HRESULT hr = OpenISAccessorOnMedia(item, accessor, storage);
    if (FAILED(hr))
        return hr;
    try {
        // The accessor is already handed out here, so it stays set even if opening the element
        // fails.
        return storage->CreateFile(SafeElementName(GetISPathPart(item)), VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file);
    } catch (const CVQError& e) {
        return e.GetCode();
    }
}

// Works with two items: the holder, whose file is looked for on the drives, and the member, whose
// code and accessor open the storage inside that file. The accessor and the archive are handed out
// after the storage has opened.
HRESULT OpenISMemberStorage(const CVQISPtr& item, VQAcc::CAccessorPtr& accessor, std::shared_ptr<CVQStorageI>& storage,
                            CVQISPtr* archive)
{
    try {
        VQVerifyNotNull(item.get());
        // The nearest item up the chain that a direct medium reaches holds the archive.
        CVQISPtr holder;
        CISChainGuard guard;
        // Starts at the parent, because the item itself cannot be the archive that holds it.
        for (CVQISPtr current = GetISParent(item); current; current = GetISParent(current)) {
            guard.Visit(current->GetID());
            if (IsISDirectFile(current)) {
                holder = current;
                break;
            }
        }
        // Without climb the item's nearest code decides; if that medium is direct, the item is a
        // plain file or folder and no archive member.
        if (!holder || HasDirectAccessorUpChain(item, false))
            return E_FAIL;
        SLocated located;
        if (!Locate(holder, located))
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        CVQStrProcPtr processor;
        // The roots come from locating the archive, but the processor goes to the member's
        // accessor, whose stored path begins with the same drive root.
        if (located.storedRoot.empty())
            processor = std::make_shared<CVQStrProcNullImpl>();
        else
            processor = std::make_shared<VQAcc::CStrProcSubstDiscPathImpl>(located.storedRoot, located.driveRoot);
        std::wstring code;
        VQVerify(FindISAccessorCode(item, code));
        VQAcc::CAccessorPtr made;
        VQVerify(VQAcc::CAccessorFactory::Instance().CreateAccessor(code, item, processor, made));
        const HRESULT hr = made->OpenParentStorage(storage);
        if (FAILED(hr))
            return hr;
        accessor = std::move(made);
        if (archive)
            *archive = holder;
        return S_OK;
    } catch (const CVQError& e) {
        // A caught error must not come back as success, so a code that is not a failure becomes
        // E_FAIL.
        return FAILED(e.GetCode()) ? e.GetCode() : E_FAIL;
    }
}

HRESULT OpenISMemberFile(const CVQISPtr& item, const std::shared_ptr<CVQStorageI>& storage,
                         std::shared_ptr<CVQFileI>& file)
{
    try {
        VQVerifyNotNull(storage.get());
        return storage->CreateFile(SafeElementName(GetISPathPart(item)), VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file);
    } catch (const CVQError& e) {
        return FAILED(e.GetCode()) ? e.GetCode() : E_FAIL;
    }
}

std::shared_ptr<CVQFSBindableStorageI> QueryFSBindableStorage(const std::shared_ptr<CVQStorageI>& storage)
{
    if (!storage)
        return nullptr;
    return VQQueryInterface<CVQFSBindableStorageI>(storage, IID_CVQFSBindableStorageI);
}

HRESULT BindISToFS(const CVQISPtr& item, const std::shared_ptr<CVQStorageI>& storage, bool self,
                   std::wstring& diskPath)
{
    try {
        std::shared_ptr<CVQFSBindableStorageI> bindable = QueryFSBindableStorage(storage);
        VQVerifyNotNull(bindable);
        // The storage's own path needs no element name, so the item's name is neither read nor
        // checked in this case.
        if (self)
            return bindable->GetFSPath(diskPath);
        return bindable->BindToFS(SafeElementName(GetISStringAttr(item, kISAttrPathPart)), diskPath);
    } catch (const CVQError&) {
        return E_FAIL;
    }
}

// The caller chooses the processor, so no drive is searched here. The accessor is handed out only
// when both the storage and the disk path were obtained.
HRESULT BindISToFSWithProcessor(const CVQISPtr& item, const CVQStrProcPtr& processor, VQAcc::CAccessorPtr& accessor,
                                std::wstring& diskPath)
{
    try {
        std::wstring code;
        VQVerify(FindISAccessorCode(item, code));
        VQAcc::CAccessorPtr made;
        VQVerify(VQAcc::CAccessorFactory::Instance().CreateAccessor(code, item, processor, made));
        std::shared_ptr<CVQStorageI> storage;
        HRESULT hr = made->OpenParentStorage(storage);
        if (FAILED(hr))
            return hr;
        // The success code of OpenParentStorage tells whether the storage is the item itself; it
        // is read as an argument before hr takes the result of the binding.
        hr = BindISToFS(item, storage, hr == VQ_S_ACC_STORAGE_IS_ITEM, diskPath);
        if (FAILED(hr))
            return hr;
        accessor = std::move(made);
        return hr;
    } catch (const CVQError& e) {
        return e.GetCode();
    }
}
