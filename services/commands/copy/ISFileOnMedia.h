#pragma once
// Finding a catalogued file or folder on the media present now, asking the user through
// the item-access prompt when no present drive holds its medium; used by the item-file
// copy and by the commands that open an item's file or folder.

#include "services/commands/copy/CCmdISAccessI.h"

#include "model/item/CVQISI.h"
#include "model/origins/CVQInfOriginI.h"

#include <string>

namespace VQCopy {

// Where FindISFileOnMedia found the path.
enum class EFoundHow { AtRecordedPath = 0, ThroughPrompt = 1, OnOtherDrive = 2 };

// At the recorded path when the medium there is the origin's (serial, label, drive kind
// and drive root); else on another drive of the origin's type holding a volume of the
// same serial; else through the prompt. False when the prompt ran and the path did not
// become reachable: answer is then the prompt's end code.
bool FindISFileOnMedia(const CCmdISAccessPtr& access, const CVQInfOriginPtr& origin, const std::wstring& path,
                       const std::wstring& displayName, CCmdISAccessI::EMode mode, int& answer, std::wstring& found,
                       EFoundHow& how);

// The present path of an item's file, when its accessor reaches the medium directly;
// false otherwise and on a CVQError.
bool GetISFileForOpen(const CCmdISAccessPtr& access, const CVQISPtr& item, std::wstring& path);
// The present path of the folder that holds an item (the item itself when it is a
// container), from the nearest item up its chain whose accessor reaches the medium
// directly; false when there is none and on a CVQError.
bool GetISFolderForOpen(const CCmdISAccessPtr& access, const CVQISPtr& item, std::wstring& path);

} // namespace VQCopy
