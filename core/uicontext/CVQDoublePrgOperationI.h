#pragma once
// A command that reports on two progress bars: the first follows the current step (the file
// being copied, the part being repaired) and shows its text, the second the whole run. Its
// progress dialog hands it the two listeners before it starts the command's worker; the
// command calls them on that worker.

#include "core/errors/VQError.h"
#include "core/uicontext/CVQProgressUII.h"
#include "platform/win/Guid.h"

// {ED2A5642-6E14-40D4-A4E8-104CAD525043}
inline constexpr GUID IID_CVQDoublePrgOperationI =
    qbwin::MakeGuid(0xED2A5642, 0x6E14, 0x40D4, {0xA4, 0xE8, 0x10, 0x4C, 0xAD, 0x52, 0x50, 0x43});

class CVQDoublePrgOperationI : public CVQQIntI {
public:
    virtual void SetPrgListeners(const CVQProgressUIPtr& first, const CVQProgressUIPtr& second) = 0;
};
