#pragma once
// The item-access prompt: asks the user to make the medium of a catalogued file or folder
// reachable (insert the disc, mount the share). The window code implements it.

#include "model/origins/CVQInfOriginI.h"

#include <memory>
#include <string>

class CCmdISAccessI {
public:
    enum EMode { kModeFile = 0, kModeFolder = 1 };

    virtual ~CCmdISAccessI() = default;
    // True with the path when it became reachable. Otherwise false; endCode is the
    // prompt's end (VQCopy::kButtonCancel, kButtonSkip or kButtonSkipDisk), written
    // whenever the prompt ran.
    virtual bool RequestAccess(const CVQInfOriginPtr& origin, const std::wstring& path, const std::wstring& displayName,
                               EMode mode, int& endCode, std::wstring& reachedPath) = 0;
};

using CCmdISAccessPtr = std::shared_ptr<CCmdISAccessI>;
