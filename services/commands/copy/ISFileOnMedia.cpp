/*
 * Finds a path under which a catalogued file or folder can be reached now. FindISFileOnMedia tries
 * the recorded place, then other drives, and turns to the user last. The two functions for opening
 * first work out which item lies directly on a medium and what its physical path is, then go
 * through the same search; they report any CVQError as false.
 */
#include "services/commands/copy/ISFileOnMedia.h"

#include "services/commands/copy/CopyFileCodes.h"

#include "model/access/ISAccessHelpers.h"
#include "model/access/ISLocate.h"
#include "model/access/ISPhysicalPath.h"
#include "model/collections/ISDriverLookups.h"
#include "model/displayfields/ISOriginTexts.h"
#include "model/item/ISParentChain.h"
#include "model/origins/ISInfoOrigin.h"
#include "model/origins/InfOriginHelpers.h"

#include "core/errors/VQError.h"
#include "core/text/VQPathText.h"

namespace VQCopy {

namespace {

// The origin's serial and drive kind: the same disc in another drive of its type.
constexpr DWORD kFlagsOtherDrives = kCmpOriginSerial | kCmpOriginDriveKind;

// Fetches the owner name and origin that the search needs. The prompt's end code and the way the
// file was found are dropped, so callers learn only whether there is a path.
bool FindForOpen(const CCmdISAccessPtr& access, const CVQISPtr& item, std::wstring physical,
                 CCmdISAccessI::EMode mode, std::wstring& path)
{
    SISOriginTexts texts;
    VQVerify(GetISOriginTexts(item, texts));
    CVQInfOriginPtr origin;
    VQVerify(GetISInfoOrigin(item, origin));
    int answer = 0;
    EFoundHow how = EFoundHow::AtRecordedPath;
    return FindISFileOnMedia(access, origin, physical, texts.ownerName, mode, answer, path, how);
}

} // namespace

bool FindISFileOnMedia(const CCmdISAccessPtr& access, const CVQInfOriginPtr& origin, const std::wstring& path,
                       const std::wstring& displayName, CCmdISAccessI::EMode mode, int& answer, std::wstring& found,
                       EFoundHow& how)
{
    VQVerifyNotNull(origin);
    if (IsFileOnOriginMedium(*origin, path)) {
        found = path;
        how = EFoundHow::AtRecordedPath;
        return true;
    }
    // On success answer is left untouched, as in the case above; it has a meaning only when how is
    // ThroughPrompt.
    if (FindFileOnOtherDrives(*origin, path, kFlagsOtherDrives, found)) {
        how = EFoundHow::OnOtherDrive;
        return true;
    }
    // A null access matters only here: files found by the first two ways need no prompt.
    VQVerifyNotNull(access);
    how = EFoundHow::ThroughPrompt;
    // Preset so that a prompt that fails without having run reads as cancelled.
    answer = kButtonCancel;
    return access->RequestAccess(origin, path, displayName, mode, answer, found);
}

bool GetISFileForOpen(const CCmdISAccessPtr& access, const CVQISPtr& item, std::wstring& path)
{
    try {
        VQAcc::CAccessorPtr accessor;
        VQVerify(CreateISAccessor(item, accessor));
        // An item that is not directly on a medium has no file of its own to open, so no search is
        // made.
        if (!accessor->IsDirectMedium())
            return false;
        std::wstring physical;
        ThrowIfFailed(GetISPhysicalPath(item, nullptr, physical));
        return FindForOpen(access, item, physical, CCmdISAccessI::kModeFile, path);
    } catch (const CVQError&) {
        return false;
    }
}

bool GetISFolderForOpen(const CCmdISAccessPtr& access, const CVQISPtr& item, std::wstring& path)
{
    try {
        CISChainGuard guard;
        CVQISPtr current = item;
        // Climbs from the item itself to the nearest one directly on a medium; a null item or a
        // chain without such a one gives false.
        for (; current; current = GetISParent(current)) {
            guard.Visit(current->GetID());
            VQAcc::CAccessorPtr accessor;
            VQVerify(CreateISAccessor(current, accessor));
            if (accessor->IsDirectMedium())
                break;
        }
        if (!current)
            return false;
        std::wstring physical;
        ThrowIfFailed(GetISPhysicalPath(current, nullptr, physical));
        // If the climb ended at something other than a container, the folder holding it is meant:
        // for /a/b.zip that is /a.
        if (!IsContainerAtLevel(current, 0))
            physical = PathGetParent(physical);
        return FindForOpen(access, current, physical, CCmdISAccessI::kModeFolder, path);
    } catch (const CVQError&) {
        return false;
    }
}

} // namespace VQCopy
